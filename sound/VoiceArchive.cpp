/*
 * Turns a voice archive into named files and checks them. readVoiceArchive takes from the zip only
 * the entries whose file name, at the top or one folder down, is a sound or the voice card, and
 * refuses two entries that reduce to the same name. voiceFilesFault then parses each file.
 * waveFaultText and voiceArchiveTooLarge give the sentences the refusals are built from.
 */
#include "sound/VoiceArchive.h"

#include "content/SoundFiles.h"
#include "sound/VoiceCard.h"
#include "sound/ZipArchive.h"

#include <algorithm>
#include <string>

namespace lember {

namespace {

// An archive entry's file name when it lies at the top or in one folder; empty otherwise.
std::string_view entryFileName(std::string_view entry) {
    // For example, "1z1.wav" and "voice/1z1.wav" both give "1z1.wav", while "a/b/1z1.wav",
    // "./1z1.wav", "../1z1.wav" and "/1z1.wav" give an empty name.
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

} // namespace

std::string quotedName(std::string_view text) {
    return "«" + std::string(text) + "»";
}

bool isVoiceFile(std::string_view name) {
    return isSoundFileName(name) || name == kVoiceCardFile;
}

std::string voiceArchiveTooLarge() {
    // Integer division gives the limit in whole mebibytes, rounded down.
    return "Архив не принят: он больше " + std::to_string(kMaxVoiceArchiveBytes / (1024 * 1024)) +
           " МБ, а голос столько не весит.";
}

Outcome<VoiceArchive, std::string> readVoiceArchive(std::span<const std::uint8_t> archive) {
    // Checked before the archive is parsed at all.
    if (archive.size() > kMaxVoiceArchiveBytes) {
        return voiceArchiveTooLarge();
    }
    // Entries are filtered by name before readZip takes them, and each kept entry is held to
    // kMaxVoiceFileBytes.
    const auto wanted = [](std::string_view entry) { return isVoiceFile(entryFileName(entry)); };
    const ZipLimits limits{.maxEntryBytes = kMaxVoiceFileBytes};
    ZipReading reading = readZip(archive, limits, wanted);
    if (!reading) {
        return "Архив не принят: " + reading.refusal().reason + ".";
    }
    VoiceArchive voice;
    ZipContents contents = *std::move(reading);
    for (ZipEntry& entry : contents.taken) {
        std::string name(entryFileName(entry.name));
        // Names are compared after reduction, so a top-level file and the same file inside a
        // folder clash.
        const auto same = std::find_if(voice.files.begin(), voice.files.end(),
                                       [&](const VoiceFile& file) { return file.name == name; });
        if (same != voice.files.end()) {
            // voice.files grows by one file per taken entry, in order, until a duplicate returns.
            // The same index in contents.taken therefore finds the earlier entry's full name; only
            // its bytes were moved out.
            return "В архиве два файла " + quotedName(name) + ": " +
                   quotedName(
                       contents.taken[static_cast<std::size_t>(same - voice.files.begin())].name) +
                   " и " + quotedName(entry.name) + ".";
        }
        voice.files.push_back({std::move(name), std::move(entry.bytes)});
    }
    voice.passed = std::move(contents.passed);
    return voice;
}

Failure voiceFilesFault(const std::vector<VoiceFile>& files, std::string_view from) {
    int sounds = 0;
    for (const VoiceFile& file : files) {
        if (file.name == kVoiceCardFile) {
            // The card must parse but is not counted as a sound.
            auto parsed = parseVoiceCard(file.bytes);
            if (!parsed) {
                return "В " + std::string(from) + " " + parsed.refusal();
            }
            continue;
        }
        // Every other file is counted as a sound and must parse as a wave; the first fault ends
        // the check.
        ++sounds;
        const auto wave = parseWave(file.bytes);
        if (!wave) {
            return "В " + std::string(from) + " файл " + quotedName(file.name) +
                   " не принят: " + waveFaultText(wave.refusal().fault) + ".";
        }
    }
    // A card with no sounds is refused.
    if (sounds == 0) {
        return "В " + std::string(from) + " нет ни одного звука голоса (1z1.wav … 1z60.wav, " +
               std::string(kRightCueFile) + ", " + std::string(kWrongCueFile) + ").";
    }
    return std::nullopt;
}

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
        // These header-structure faults share the text after the switch, which also serves any
        // value outside the listed ones.
        break;
    }
    return "заголовок файла WAVE повреждён";
}

} // namespace lember
