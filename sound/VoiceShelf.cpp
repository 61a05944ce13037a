/*
 * Keeps voices as folders on the shelf and brings voices in from archives and folders.
 * voiceNameFault checks every name, and because it refuses a leading dot, the hidden working
 * folders from hiddenName never appear in voices() or has(). Every new voice, blank or imported,
 * goes through assemble: its files are written into a hidden folder, and one rename moves that
 * folder into place. keep reads the card before writing a sound, so the imported list follows the
 * files. sources() works out each sound's origin from which files exist and that list.
 */
#include "sound/VoiceShelf.h"

#include "sound/AtomicFile.h"
#include "sound/PathText.h"
#include "sound/WaveWriter.h"
#include "sound/ZipArchive.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <random>
#include <system_error>

namespace lember {

namespace fs = std::filesystem;

namespace {

// Hidden folders on the shelf that are not voices: one being assembled or being removed.
constexpr std::string_view kHiddenPrefix = ".";

// Turns a filesystem error into an errno value for fileFailure. Codes from the generic or system
// categories map to their portable condition; any other category becomes EIO.
int errorOf(const std::error_code& error) {
    return error.category() == std::generic_category() || error.category() == std::system_category()
               ? error.default_error_condition().value()
               : EIO;
}

// Gives a name such as ".incoming-" followed by a random number. voiceNameFault refuses the
// leading dot, so a leftover working folder is never listed as a voice.
std::string hiddenName(std::string_view purpose) {
    std::random_device random;
    return std::string(kHiddenPrefix) + std::string(purpose) + "-" + std::to_string(random());
}

} // namespace

Failure voiceNameFault(std::string_view name) {
    if (name.empty()) {
        return std::string("У голоса должно быть имя.");
    }
    // Counted in bytes of UTF-8 and checked before voiceCardFieldFault, whose own cap is the
    // card's 200-byte field limit.
    if (name.size() > 64) {
        return std::string("Имя голоса длиннее 64 байт.");
    }
    if (voiceCardFieldFault(name)) {
        return "В имени голоса " + quotedName(name) + " есть недопустимые символы.";
    }
    // The leading-dot rule also keeps every voice name apart from the hidden working folders. A
    // trailing dot or space is one that Windows strips from a folder name.
    if (name.starts_with(kHiddenPrefix) || name.ends_with('.') || name.ends_with(' ') ||
        name.starts_with(' ')) {
        return "Имя голоса не может начинаться с точки или пробела и кончаться ими.";
    }
    if (name.find_first_of("/\\:*?\"<>|") != std::string_view::npos) {
        return "В имени голоса не должно быть знаков / \\ : * ? \" < > |.";
    }
    // Names Windows keeps for its devices, with or without an extension.
    std::string stem(name.substr(0, name.find('.')));
    // The stem is cut at the first dot and upper-cased, so "con", "Con.txt" and "lpt1.wav" all
    // give a reserved stem and are refused.
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const char* const reserved[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (std::find(std::begin(reserved), std::end(reserved), stem) != std::end(reserved)) {
        return "Имя " + quotedName(name) + " занято системой; выберите другое.";
    }
    return std::nullopt;
}

VoiceShelf::VoiceShelf(fs::path folder) : folder_(std::move(folder)) {}

fs::path VoiceShelf::voiceFolder(std::string_view voice) const {
    return folder_ / pathFromText(voice);
}

std::vector<std::string> VoiceShelf::voices() const {
    std::vector<std::string> names;
    std::error_code error;
    // When the shelf folder does not exist, error is set and the loop runs zero times, giving an
    // empty list without an exception.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = pathText(entry.path().filename());
        std::error_code ignored;
        // Entries whose names fail voiceNameFault (hidden working folders included) are left out,
        // as are plain files and symbolic links; the list is then sorted byte-wise.
        if (!voiceNameFault(name) && entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool VoiceShelf::has(std::string_view voice) const {
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link named like a voice does not count
    // as one, even when it points at a folder.
    return !voiceNameFault(voice) &&
           fs::is_directory(fs::symlink_status(voiceFolder(voice), error));
}

Failure VoiceShelf::create(std::string_view voice, const VoiceCard& card) {
    if (auto fault = voiceNameFault(voice)) {
        return fault;
    }
    if (has(voice)) {
        return "Голос " + quotedName(voice) + " уже есть.";
    }
    const std::string text = formatVoiceCard(card);
    // Even a blank voice is built through assemble, so its folder appears only with the card
    // already inside.
    return assemble({{std::string(kVoiceCardFile), {text.begin(), text.end()}}}, voice);
}

Failure VoiceShelf::assemble(const std::vector<VoiceFile>& files, std::string_view voice) const {
    const fs::path incoming = folder_ / hiddenName("incoming");
    std::error_code error;
    fs::create_directories(incoming, error);
    if (error) {
        return fileFailure("создать папку", incoming, errorOf(error));
    }
    Failure failure;
    for (const VoiceFile& file : files) {
        // Stops at the first file that cannot be written. The rename below then never happens, and
        // the cleanup removes whatever was written.
        failure = writeFileAtomically(incoming / pathFromText(file.name), file.bytes);
        if (failure) {
            break;
        }
    }
    if (!failure) {
        // One rename moves the whole assembled folder to the voice's name, so the voice appears
        // complete or not at all.
        fs::rename(incoming, voiceFolder(voice), error);
        if (error) {
            failure = fileFailure("создать папку", voiceFolder(voice), errorOf(error));
        }
    }
    if (failure) {
        // On any failure the working folder is removed. An error from this cleanup is not
        // reported; the earlier failure is.
        fs::remove_all(incoming, error);
    }
    return failure;
}

Failure VoiceShelf::rename(std::string_view from, std::string_view to) {
    if (!has(from)) {
        return "Голоса " + quotedName(from) + " нет.";
    }
    if (auto fault = voiceNameFault(to)) {
        return fault;
    }
    // exists catches what has() does not count, such as a plain file of that name, so the rename
    // is not aimed at an entry that is already there.
    if (has(to) || fs::exists(voiceFolder(to))) {
        return "Голос " + quotedName(to) + " уже есть.";
    }
    std::error_code error;
    fs::rename(voiceFolder(from), voiceFolder(to), error);
    if (error) {
        return fileFailure("переименовать", voiceFolder(from), errorOf(error));
    }
    return std::nullopt;
}

Failure VoiceShelf::remove(std::string_view voice) {
    if (!has(voice)) {
        return "Голоса " + quotedName(voice) + " нет.";
    }
    // Renamed away first, so that the voice is gone at once even if removing its files stops.
    const fs::path leaving = folder_ / hiddenName("removed");
    std::error_code error;
    // If this rename fails, nothing has moved and the voice is still whole.
    fs::rename(voiceFolder(voice), leaving, error);
    if (error) {
        return fileFailure("удалить", voiceFolder(voice), errorOf(error));
    }
    // A failure here is not reported: the voice is already gone from the shelf, and what remains
    // sits under a dot name that voices() skips.
    fs::remove_all(leaving, error);
    return std::nullopt;
}

Outcome<VoiceCard, std::string> VoiceShelf::card(std::string_view voice) const {
    const fs::path file = voiceFolder(voice) / pathFromText(kVoiceCardFile);
    std::error_code error;
    // A card that is missing or is a symbolic link counts as an empty card, not a refusal, so a
    // voice without one still has a card to read and update.
    if (!fs::is_regular_file(fs::symlink_status(file, error))) {
        return VoiceCard{};
    }
    // Capped at the card's limit; a file over it gets the same sentence as one that cannot be
    // read.
    auto bytes = readFileWhole(file, kMaxVoiceCardBytes);
    if (!bytes) {
        return quotedName(kVoiceCardFile) + " голоса " + quotedName(voice) +
               " не читается или больше " + std::to_string(kMaxVoiceCardBytes / 1024) + " КБ.";
    }
    return parseVoiceCard(*bytes);
}

Failure VoiceShelf::writeCard(std::string_view voice, const VoiceCard& card) const {
    // Every typed field is checked before anything is written, and that check refuses line breaks.
    // A line break in a field would otherwise start a new key line in the formatted card.
    for (const std::string* field : {&card.speaker, &card.place, &card.date, &card.licence}) {
        if (auto fault = voiceCardFieldFault(*field)) {
            return "Поле " + quotedName(*field) + ": " + *fault + ".";
        }
    }
    const std::string text = formatVoiceCard(card);
    return writeFileAtomically(
        voiceFolder(voice) / pathFromText(kVoiceCardFile),
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Failure VoiceShelf::setCard(std::string_view voice, const VoiceCard& card) {
    if (!has(voice)) {
        return "Голоса " + quotedName(voice) + " нет.";
    }
    return writeCard(voice, card);
}

SoundSources VoiceShelf::sources(std::string_view voice) const {
    SoundSources sources;
    // Every sound starts as Own, and a voice that does not exist keeps them all Own.
    sources.fill(SoundSource::Own);
    if (!has(voice)) {
        return sources;
    }
    const auto read = card(voice);
    // An unreadable card is treated as one with no imports, so each sound file present then counts
    // as Recorded.
    const std::vector<std::string> imported = read ? read->imported : std::vector<std::string>{};
    const auto& names = soundFileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::error_code error;
        // Only regular files count as present; symbolic links do not. sources[i] lines up with
        // soundFileNames()[i].
        if (fs::is_regular_file(fs::symlink_status(voiceFolder(voice) / names[i], error))) {
            const bool wasImported =
                std::find(imported.begin(), imported.end(), names[i]) != imported.end();
            sources[i] = wasImported ? SoundSource::Imported : SoundSource::Recorded;
        }
    }
    return sources;
}

Failure VoiceShelf::keep(std::string_view voice, std::string_view soundName, const WaveClip& clip,
                         SoundSource source) {
    if (!isSoundFileName(soundName)) {
        return quotedName(soundName) + " — не звук голоса.";
    }
    if (!has(voice)) {
        return "Голоса " + quotedName(voice) + " нет.";
    }
    // Read before the sound is written, so a card that cannot be parsed refuses the keep without
    // touching the sound file.
    auto read = card(voice);
    if (!read) {
        return read.refusal();
    }
    if (Failure failure =
            writeFileAtomically(voiceFolder(voice) / pathFromText(soundName), encodeWave16(clip))) {
        return failure;
    }
    VoiceCard updated = *read;
    // Erasing the name and appending it again moves an imported sound to the end of the list,
    // while a recorded one is just dropped. With imported {a, b}, keeping a as Imported gives {b,
    // a}. Keeping c as Recorded when c is not listed leaves the list unchanged.
    std::erase(updated.imported, std::string(soundName));
    if (source == SoundSource::Imported) {
        updated.imported.emplace_back(soundName);
    }
    // The card is rewritten only when the list changed, so a missing card, read as empty, is
    // written only once an import adds a name.
    return updated == *read ? std::nullopt : writeCard(voice, updated);
}

Failure VoiceShelf::exportTo(std::string_view voice, const fs::path& archive) const {
    if (!has(voice)) {
        return "Голоса " + quotedName(voice) + " нет.";
    }
    std::vector<ZipEntry> entries;
    std::vector<std::string> names(soundFileNames().begin(), soundFileNames().end());
    // The card goes first in the archive, followed by the sounds in soundFileNames() order.
    names.insert(names.begin(), std::string(kVoiceCardFile));
    for (const std::string& name : names) {
        const fs::path file = voiceFolder(voice) / name;
        std::error_code error;
        // Missing files and symbolic links are skipped, so a voice with only some sounds exports
        // just those.
        if (!fs::is_regular_file(fs::symlink_status(file, error))) {
            continue;
        }
        auto bytes = readFileWhole(file, kMaxVoiceFileBytes);
        if (!bytes) {
            // Any read failure is reported as EIO, because only the absence of bytes is seen here.
            return fileFailure("прочитать", file, EIO);
        }
        entries.push_back({name, std::move(*bytes)});
    }
    return writeFileAtomically(archive, writeZip(entries));
}

Outcome<VoiceImport, std::string> VoiceShelf::install(const std::vector<VoiceFile>& files,
                                                      std::string_view voice,
                                                      std::string_view from) {
    if (auto fault = voiceNameFault(voice)) {
        return *fault;
    }
    // The same double check as in rename: a plain file of the voice's name also blocks the import.
    if (has(voice) || fs::exists(voiceFolder(voice))) {
        return "Голос " + quotedName(voice) + " уже есть; выберите для нового другое имя.";
    }
    // The order matters: the name and the shelf are checked first, then the files' contents, and
    // only after that is anything written.
    if (auto fault = voiceFilesFault(files, from)) {
        return *fault;
    }
    if (Failure failure = assemble(files, voice)) {
        return *failure;
    }
    VoiceImport result;
    result.voice = voice;
    // Counts sound files only; the card, when present, is not one of them.
    result.sounds =
        static_cast<int>(std::count_if(files.begin(), files.end(), [](const VoiceFile& file) {
            return isSoundFileName(file.name);
        }));
    return result;
}

Outcome<VoiceImport, std::string> VoiceShelf::importArchive(std::span<const std::uint8_t> archive,
                                                            std::string_view voice) {
    auto reading = readVoiceArchive(archive);
    if (!reading) {
        return reading.refusal();
    }
    auto installed = install(reading->files, voice, "архиве");
    if (!installed) {
        return installed;
    }
    VoiceImport result = *installed;
    // The archive's passed-over names are carried onto the result, since install sees only the
    // taken files.
    result.passed = reading->passed;
    return result;
}

Outcome<VoiceImport, std::string> VoiceShelf::importFolder(const fs::path& source,
                                                           std::string_view voice) {
    std::error_code error;
    if (!fs::is_directory(source, error)) {
        return "Папки " + quotedName(pathText(source)) + " нет.";
    }
    // Only the program's own names are looked for. Any other file in the folder is ignored and,
    // unlike in an archive, is not listed in passed.
    std::vector<std::string> names(soundFileNames().begin(), soundFileNames().end());
    names.emplace_back(kVoiceCardFile);
    std::vector<VoiceFile> files;
    for (const std::string& name : names) {
        const fs::path file = source / name;
        const fs::file_status status = fs::symlink_status(file, error);
        // A missing file has a not-found status and is skipped, not refused; error is reused and
        // its value is not consulted.
        if (!fs::exists(status)) {
            continue;
        }
        // A link is refused outright, not skipped, so a folder whose sound points elsewhere fails
        // as a whole instead of importing without that sound.
        if (fs::is_symlink(status)) {
            return "В папке " + quotedName(name) + " — символическая ссылка, а не файл.";
        }
        if (!fs::is_regular_file(status)) {
            return "В папке " + quotedName(name) + " — не обычный файл.";
        }
        auto bytes = readFileWhole(file, kMaxVoiceFileBytes);
        if (!bytes) {
            return "В папке файл " + quotedName(name) + " не читается или больше " +
                   std::to_string(kMaxVoiceFileBytes / (1024 * 1024)) + " МБ.";
        }
        files.push_back({name, std::move(*bytes)});
    }
    return install(files, voice, "папке");
}

} // namespace lember
