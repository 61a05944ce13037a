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

// The largest file taken from a folder: a sound's cap, which the card's is far below.
constexpr std::size_t kMaxIncomingBytes = kMaxWaveFileBytes;
// Hidden folders on the shelf that are not voices: one being assembled or being removed.
constexpr std::string_view kHiddenPrefix = ".";

std::string inQuotes(std::string_view text) {
    return "«" + std::string(text) + "»";
}

bool isVoiceFile(std::string_view name) {
    return isSoundFileName(name) || name == kVoiceCardFile;
}

// An archive entry's file name when it lies at the top or in one folder; empty otherwise.
std::string_view entryFileName(std::string_view entry) {
    const std::size_t slash = entry.find('/');
    if (slash == std::string_view::npos) {
        return entry;
    }
    const std::string_view folder = entry.substr(0, slash);
    if (folder.empty() || folder == "." || folder == ".." ||
        entry.find('/', slash + 1) != std::string_view::npos) {
        return {};
    }
    return entry.substr(slash + 1);
}

int errorOf(const std::error_code& error) {
    return error.category() == std::generic_category() || error.category() == std::system_category()
               ? error.default_error_condition().value()
               : EIO;
}

std::string hiddenName(std::string_view purpose) {
    std::random_device random;
    return std::string(kHiddenPrefix) + std::string(purpose) + "-" + std::to_string(random());
}

} // namespace

std::string waveFaultText(WaveFault fault) {
    switch (fault) {
    case WaveFault::NotWave:
        return "это не звуковой файл WAVE";
    case WaveFault::TooLarge:
        return "файл больше " + std::to_string(kMaxWaveFileBytes / (1024 * 1024)) + " МБ";
    case WaveFault::Truncated:
        return "файл обрывается на середине";
    case WaveFault::UnsupportedEncoding:
        return "звук сжат или записан в неизвестном формате";
    case WaveFault::UnsupportedChannels:
        return "в нём больше двух каналов";
    case WaveFault::UnsupportedSampleRate:
        return "частота дискретизации вне " + std::to_string(kMinWaveSampleRate / 1000) + "–" +
               std::to_string(kMaxWaveSampleRate / 1000) + " кГц";
    case WaveFault::NoFrames:
        return "в нём нет звука";
    case WaveFault::TooLong:
        return "он длиннее " + std::to_string(kMaxClipSeconds) + " секунд";
    case WaveFault::MalformedFormat:
    case WaveFault::TwoFormatChunks:
    case WaveFault::DataBeforeFormat:
    case WaveFault::NoDataChunk:
    case WaveFault::InconsistentBlockAlign:
        break;
    }
    return "заголовок файла WAVE повреждён";
}

Failure voiceNameFault(std::string_view name) {
    if (name.empty()) {
        return std::string("У голоса должно быть имя.");
    }
    if (name.size() > 64) {
        return std::string("Имя голоса длиннее 64 байт.");
    }
    if (voiceCardFieldFault(name)) {
        return "В имени голоса " + inQuotes(name) + " есть недопустимые символы.";
    }
    if (name.starts_with(kHiddenPrefix) || name.ends_with('.') || name.ends_with(' ') ||
        name.starts_with(' ')) {
        return "Имя голоса не может начинаться с точки или пробела и кончаться ими.";
    }
    if (name.find_first_of("/\\:*?\"<>|") != std::string_view::npos) {
        return "В имени голоса не должно быть знаков / \\ : * ? \" < > |.";
    }
    // Names Windows keeps for its devices, with or without an extension.
    std::string stem(name.substr(0, name.find('.')));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const char* const reserved[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (std::find(std::begin(reserved), std::end(reserved), stem) != std::end(reserved)) {
        return "Имя " + inQuotes(name) + " занято системой; выберите другое.";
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
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = pathText(entry.path().filename());
        std::error_code ignored;
        if (!voiceNameFault(name) && entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool VoiceShelf::has(std::string_view voice) const {
    std::error_code error;
    return !voiceNameFault(voice) &&
           fs::is_directory(fs::symlink_status(voiceFolder(voice), error));
}

Failure VoiceShelf::create(std::string_view voice, const VoiceCard& card) {
    if (auto fault = voiceNameFault(voice)) {
        return fault;
    }
    if (has(voice)) {
        return "Голос " + inQuotes(voice) + " уже есть.";
    }
    const std::string text = formatVoiceCard(card);
    return assemble({{std::string(kVoiceCardFile), {text.begin(), text.end()}}}, voice);
}

Failure VoiceShelf::assemble(const std::vector<Incoming>& files, std::string_view voice) const {
    const fs::path incoming = folder_ / hiddenName("incoming");
    std::error_code error;
    fs::create_directories(incoming, error);
    if (error) {
        return fileFailure("создать папку", incoming, errorOf(error));
    }
    Failure failure;
    for (const Incoming& file : files) {
        failure = writeFileAtomically(incoming / pathFromText(file.name), file.bytes);
        if (failure) {
            break;
        }
    }
    if (!failure) {
        fs::rename(incoming, voiceFolder(voice), error);
        if (error) {
            failure = fileFailure("создать папку", voiceFolder(voice), errorOf(error));
        }
    }
    if (failure) {
        fs::remove_all(incoming, error);
    }
    return failure;
}

Failure VoiceShelf::rename(std::string_view from, std::string_view to) {
    if (!has(from)) {
        return "Голоса " + inQuotes(from) + " нет.";
    }
    if (auto fault = voiceNameFault(to)) {
        return fault;
    }
    if (has(to) || fs::exists(voiceFolder(to))) {
        return "Голос " + inQuotes(to) + " уже есть.";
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
        return "Голоса " + inQuotes(voice) + " нет.";
    }
    // Renamed away first, so that the voice is gone at once even if removing its files stops.
    const fs::path leaving = folder_ / hiddenName("removed");
    std::error_code error;
    fs::rename(voiceFolder(voice), leaving, error);
    if (error) {
        return fileFailure("удалить", voiceFolder(voice), errorOf(error));
    }
    fs::remove_all(leaving, error);
    return std::nullopt;
}

Outcome<VoiceCard, std::string> VoiceShelf::card(std::string_view voice) const {
    const fs::path file = voiceFolder(voice) / pathFromText(kVoiceCardFile);
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error))) {
        return VoiceCard{};
    }
    auto bytes = readFileWhole(file, kMaxVoiceCardBytes);
    if (!bytes) {
        return inQuotes(kVoiceCardFile) + " голоса " + inQuotes(voice) +
               " не читается или больше " + std::to_string(kMaxVoiceCardBytes / 1024) + " КБ.";
    }
    return parseVoiceCard(*bytes);
}

Failure VoiceShelf::writeCard(std::string_view voice, const VoiceCard& card) const {
    for (const std::string* field : {&card.speaker, &card.place, &card.date, &card.licence}) {
        if (auto fault = voiceCardFieldFault(*field)) {
            return "Поле " + inQuotes(*field) + ": " + *fault + ".";
        }
    }
    const std::string text = formatVoiceCard(card);
    return writeFileAtomically(
        voiceFolder(voice) / pathFromText(kVoiceCardFile),
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Failure VoiceShelf::setCard(std::string_view voice, const VoiceCard& card) {
    if (!has(voice)) {
        return "Голоса " + inQuotes(voice) + " нет.";
    }
    return writeCard(voice, card);
}

SoundSources VoiceShelf::sources(std::string_view voice) const {
    SoundSources sources;
    sources.fill(SoundSource::Own);
    if (!has(voice)) {
        return sources;
    }
    const auto read = card(voice);
    const std::vector<std::string> imported = read ? read->imported : std::vector<std::string>{};
    const auto& names = soundFileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::error_code error;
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
        return inQuotes(soundName) + " — не звук голоса.";
    }
    if (!has(voice)) {
        return "Голоса " + inQuotes(voice) + " нет.";
    }
    auto read = card(voice);
    if (!read) {
        return read.refusal();
    }
    if (Failure failure =
            writeFileAtomically(voiceFolder(voice) / pathFromText(soundName), encodeWave16(clip))) {
        return failure;
    }
    VoiceCard updated = *read;
    std::erase(updated.imported, std::string(soundName));
    if (source == SoundSource::Imported) {
        updated.imported.emplace_back(soundName);
    }
    return updated == *read ? std::nullopt : writeCard(voice, updated);
}

Failure VoiceShelf::exportTo(std::string_view voice, const fs::path& archive) const {
    if (!has(voice)) {
        return "Голоса " + inQuotes(voice) + " нет.";
    }
    std::vector<ZipEntry> entries;
    std::vector<std::string> names(soundFileNames().begin(), soundFileNames().end());
    names.insert(names.begin(), std::string(kVoiceCardFile));
    for (const std::string& name : names) {
        const fs::path file = voiceFolder(voice) / name;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(file, error))) {
            continue;
        }
        auto bytes = readFileWhole(file, kMaxIncomingBytes);
        if (!bytes) {
            return fileFailure("прочитать", file, EIO);
        }
        entries.push_back({name, std::move(*bytes)});
    }
    return writeFileAtomically(archive, writeZip(entries));
}

Failure VoiceShelf::checkIncoming(const std::vector<Incoming>& files, std::string_view from) const {
    int sounds = 0;
    for (const Incoming& file : files) {
        if (file.name == kVoiceCardFile) {
            auto parsed = parseVoiceCard(file.bytes);
            if (!parsed) {
                return "В " + std::string(from) + " " + parsed.refusal();
            }
            continue;
        }
        ++sounds;
        const auto wave = parseWave(file.bytes);
        if (!wave) {
            return "В " + std::string(from) + " файл " + inQuotes(file.name) +
                   " не принят: " + waveFaultText(wave.refusal().fault) + ".";
        }
    }
    if (sounds == 0) {
        return "В " + std::string(from) + " нет ни одного звука голоса (1z1.wav … 1z60.wav, " +
               std::string(kRightCueFile) + ", " + std::string(kWrongCueFile) + ").";
    }
    return std::nullopt;
}

Outcome<VoiceImport, std::string> VoiceShelf::install(const std::vector<Incoming>& files,
                                                      std::string_view voice,
                                                      std::string_view from) {
    if (auto fault = voiceNameFault(voice)) {
        return *fault;
    }
    if (has(voice) || fs::exists(voiceFolder(voice))) {
        return "Голос " + inQuotes(voice) + " уже есть; выберите для нового другое имя.";
    }
    if (auto fault = checkIncoming(files, from)) {
        return *fault;
    }
    if (Failure failure = assemble(files, voice)) {
        return *failure;
    }
    VoiceImport result;
    result.voice = voice;
    result.sounds =
        static_cast<int>(std::count_if(files.begin(), files.end(), [](const Incoming& file) {
            return isSoundFileName(file.name);
        }));
    return result;
}

Outcome<VoiceImport, std::string> VoiceShelf::importArchive(std::span<const std::uint8_t> archive,
                                                            std::string_view voice) {
    const auto wanted = [](std::string_view entry) { return isVoiceFile(entryFileName(entry)); };
    const ZipLimits limits{.maxEntryBytes = kMaxIncomingBytes};
    const ZipReading reading = readZip(archive, limits, wanted);
    if (!reading) {
        return "Архив не принят: " + reading.refusal().reason + ".";
    }
    std::vector<Incoming> files;
    std::vector<std::string> entries;
    for (const ZipEntry& entry : reading->taken) {
        const std::string name(entryFileName(entry.name));
        const auto same = std::find_if(files.begin(), files.end(),
                                       [&](const Incoming& file) { return file.name == name; });
        if (same != files.end()) {
            return "В архиве два файла " + inQuotes(name) + ": " +
                   inQuotes(entries[static_cast<std::size_t>(same - files.begin())]) + " и " +
                   inQuotes(entry.name) + ".";
        }
        files.push_back({name, entry.bytes});
        entries.push_back(entry.name);
    }
    auto installed = install(files, voice, "архиве");
    if (!installed) {
        return installed;
    }
    VoiceImport result = *installed;
    result.passed = reading->passed;
    return result;
}

Outcome<VoiceImport, std::string> VoiceShelf::importFolder(const fs::path& source,
                                                           std::string_view voice) {
    std::error_code error;
    if (!fs::is_directory(source, error)) {
        return "Папки " + inQuotes(pathText(source)) + " нет.";
    }
    std::vector<std::string> names(soundFileNames().begin(), soundFileNames().end());
    names.emplace_back(kVoiceCardFile);
    std::vector<Incoming> files;
    for (const std::string& name : names) {
        const fs::path file = source / name;
        const fs::file_status status = fs::symlink_status(file, error);
        if (!fs::exists(status)) {
            continue;
        }
        if (fs::is_symlink(status)) {
            return "В папке " + inQuotes(name) + " — символическая ссылка, а не файл.";
        }
        if (!fs::is_regular_file(status)) {
            return "В папке " + inQuotes(name) + " — не обычный файл.";
        }
        auto bytes = readFileWhole(file, kMaxIncomingBytes);
        if (!bytes) {
            return "В папке файл " + inQuotes(name) + " не читается или больше " +
                   std::to_string(kMaxIncomingBytes / (1024 * 1024)) + " МБ.";
        }
        files.push_back({name, std::move(*bytes)});
    }
    return install(files, voice, "папке");
}

} // namespace lember
