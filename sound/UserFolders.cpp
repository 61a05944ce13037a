/*
 * Works out the per-user voice and settings locations from environment variables, reads and writes
 * the voice choice in the settings file, and builds the sound search order with that voice in it.
 * userFolders supplies the settings path that readChosenVoice and writeChosenVoice use.
 * soundFoldersWithVoice combines the chosen voice with the shelf of voices. A variable that cannot
 * be used leaves the matching path empty, and the functions below treat an empty path as nothing
 * there.
 */
#include "sound/UserFolders.h"

#include "content/Program.h"
#include "sound/AtomicFile.h"
#include "sound/PathText.h"
#include "sound/VoiceShelf.h"
#include "trainer/SoundSearchOrder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace lember {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kVoiceKey = "voice=";
constexpr std::size_t kMaxSettingsBytes = 4096;

std::optional<fs::path> absoluteFolder(const EnvironmentLookup& variable, const char* name) {
    const std::optional<std::string> value = variable(name);
    // Unset, empty and relative values all count as unset, so a path is only built on an absolute
    // folder.
    if (!value || value->empty()) {
        return std::nullopt;
    }
    fs::path folder = pathFromText(*value);
    if (!folder.is_absolute()) {
        return std::nullopt;
    }
    return folder;
}

} // namespace

UserFolders userFolders(const EnvironmentLookup& variable) {
    UserFolders folders;
    const fs::path program = program::kExecutable;
#ifdef _WIN32
    if (auto appData = absoluteFolder(variable, "APPDATA")) {
        folders.voices = *appData / program / "voices";
        folders.settings = *appData / program / "settings.txt";
    }
#else
    const std::optional<fs::path> home = absoluteFolder(variable, "HOME");
    std::optional<fs::path> data = absoluteFolder(variable, "XDG_DATA_HOME");
    std::optional<fs::path> config = absoluteFolder(variable, "XDG_CONFIG_HOME");
    // Data and config each fall back to HOME on their own. With only HOME=/home/a set, voices lie
    // below /home/a/.local/share and settings below /home/a/.config, each inside the program's
    // folder.
    if (!data && home) {
        data = *home / ".local" / "share";
    }
    if (!config && home) {
        config = *home / ".config";
    }
    if (data) {
        folders.voices = *data / program / "voices";
    }
    if (config) {
        folders.settings = *config / program / "settings.txt";
    }
#endif
    return folders;
}

UserFolders userFolders() {
    return userFolders([](const char* name) -> std::optional<std::string> {
#ifdef _WIN32
        // The environment's wide form, so that a user name outside the ANSI code page survives.
        std::wstring wide(name, name + std::char_traits<char>::length(name));
        // The names asked for are ASCII, so copying each char into a wchar_t gives the same name.
        const wchar_t* value = _wgetenv(wide.c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return pathText(fs::path(value));
#else
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
#endif
    });
}

std::optional<std::string> readChosenVoice(const fs::path& settings) {
    std::error_code error;
    // The error_code overloads keep a missing or unreadable file from throwing. When file_size
    // fails it returns the largest uintmax_t, which is over the limit, so that case also ends
    // here.
    if (settings.empty() || !fs::is_regular_file(settings, error) ||
        fs::file_size(settings, error) > kMaxSettingsBytes) {
        return std::nullopt;
    }
    std::ifstream in(settings, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped, so that a file saved with CRLF line ends still
        // matches.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only the first voice= line counts. A bad name there gives nothing, and no later line is
        // tried.
        if (line.starts_with(kVoiceKey)) {
            std::string voice = line.substr(kVoiceKey.size());
            if (voiceNameFault(voice)) {
                return std::nullopt;
            }
            return voice;
        }
    }
    return std::nullopt;
}

std::optional<std::string> writeChosenVoice(const fs::path& settings,
                                            const std::optional<std::string>& voice) {
    if (settings.empty()) {
        return std::string("Не найдена папка для настроек: не задан домашний каталог.");
    }
    // The name is checked before anything is made on disk.
    if (voice) {
        if (auto fault = voiceNameFault(*voice)) {
            return fault;
        }
    }
    std::error_code error;
    fs::create_directories(settings.parent_path(), error);
    if (error) {
        return fileFailure("создать папку", settings.parent_path(), error.value());
    }
    // No voice writes an empty file, which readChosenVoice reads as no choice.
    const std::string text = voice ? std::string(kVoiceKey) + *voice + "\n" : std::string();
    return writeFileAtomically(
        settings, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

SoundFolders soundFoldersWithVoice(const fs::path& ownSounds, const UserFolders& user) {
    SoundFolders folders{soundSearchOrder(ownSounds)};
    const std::optional<std::string> voice = readChosenVoice(user.settings);
    const VoiceShelf shelf(user.voices);
    // The own sounds are the last place, so the voice goes just before them: working directory
    // then own sounds becomes working directory, voice, own sounds. A missing voices folder or a
    // voice not on the shelf leaves the order as it is, and the emptiness check keeps end() - 1
    // valid.
    if (voice && !user.voices.empty() && shelf.has(*voice) && !folders.places.empty()) {
        folders.places.insert(folders.places.end() - 1, shelf.voiceFolder(*voice));
    }
    return folders;
}

} // namespace lember
