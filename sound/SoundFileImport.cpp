/*
 * Works out a sound file's format from its leading bytes and turns the file into a WaveClip.
 * sniffSoundFileFormat tests fixed signatures in order, and oggCodec looks inside an Ogg file's
 * start for the codec. decodeSoundFile sends wave files to the program's own parser and every
 * other known format to the platform's SoundDecoder, after checking that the decoder reads the
 * format and that the file is within the size limit. A decoded clip is then checked again for
 * rate, channels, emptiness and length, so every decoder ends up refusing the same files. Each
 * refusal is one sentence from refusal() naming the file.
 */
#include "sound/SoundFileImport.h"

#include "sound/VoiceShelf.h"

#include <algorithm>
#include <array>

namespace lember {

namespace {

// The length check runs first so the comparison stays inside the span. Example: a 10-byte file
// never matches at offset 8 with four letters, which needs 12 bytes.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Bytes and chars are compared as unsigned values, so signatures with high bytes match.
bool contains(std::span<const std::uint8_t> bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end(),
                       [](std::uint8_t b, char c) { return static_cast<std::uint8_t>(c) == b; }) !=
           bytes.end();
}

// The codec of an Ogg stream is named in its first packet, which lies in the first page.
SoundFileFormat oggCodec(std::span<const std::uint8_t> bytes) {
    // Only the first 512 bytes are searched; an Ogg file whose codec mark is not found there is
    // reported as plain Ogg.
    const auto firstPage = bytes.first(std::min<std::size_t>(bytes.size(), 512));
    if (contains(firstPage, "\x01vorbis")) {
        return SoundFileFormat::OggVorbis;
    }
    if (contains(firstPage, "OpusHead")) {
        return SoundFileFormat::OggOpus;
    }
    // The literal is split so the hex escape ends before the letters that follow it; otherwise the
    // F would be read as another hex digit.
    if (contains(firstPage, "\x7f"
                            "FLAC")) {
        return SoundFileFormat::Flac;
    }
    return SoundFileFormat::Ogg;
}

std::string refusal(std::string_view fileName, const std::string& why) {
    return "Файл «" + std::string(fileName) + "» не принят: " + why + ".";
}

} // namespace

// The fallback after the switch serves Unknown and any value outside the enumeration.
std::string_view soundFileFormatName(SoundFileFormat format) {
    switch (format) {
    case SoundFileFormat::Wave:
        return "WAV";
    case SoundFileFormat::Flac:
        return "FLAC";
    case SoundFileFormat::OggVorbis:
        return "Ogg Vorbis";
    case SoundFileFormat::OggOpus:
        return "Ogg Opus";
    case SoundFileFormat::Ogg:
        return "Ogg";
    case SoundFileFormat::Mp3:
        return "MP3";
    case SoundFileFormat::Aac:
        return "AAC";
    case SoundFileFormat::M4a:
        return "M4A";
    case SoundFileFormat::Amr:
        return "AMR";
    case SoundFileFormat::Aiff:
        return "AIFF";
    case SoundFileFormat::WebM:
        return "WebM";
    case SoundFileFormat::Unknown:
        break;
    }
    return "неизвестный";
}

// The MPEG sync test comes last, since its two-byte check is the loosest and must not shadow the
// longer signatures.
SoundFileFormat sniffSoundFileFormat(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) {
        return SoundFileFormat::Wave;
    }
    if (startsWith(bytes, 0, "fLaC")) {
        return SoundFileFormat::Flac;
    }
    if (startsWith(bytes, 0, "OggS")) {
        return oggCodec(bytes);
    }
    // An ID3 tag comes before the MP3 frames it describes.
    if (startsWith(bytes, 0, "ID3")) {
        return SoundFileFormat::Mp3;
    }
    // The box type follows a four-byte size, so it is tested at offset 4; any file with that box
    // type is taken as M4A.
    if (startsWith(bytes, 4, "ftyp")) {
        return SoundFileFormat::M4a;
    }
    if (startsWith(bytes, 0, "#!AMR")) {
        return SoundFileFormat::Amr;
    }
    // Both AIFF and AIFC containers map to the same format.
    if (startsWith(bytes, 0, "FORM") &&
        (startsWith(bytes, 8, "AIFF") || startsWith(bytes, 8, "AIFC"))) {
        return SoundFileFormat::Aiff;
    }
    if (startsWith(bytes, 0, "\x1a\x45\xdf\xa3")) {
        return SoundFileFormat::WebM;
    }
    // An MPEG audio frame's sync word; layer III is MP3, layer "0" an AAC stream.
    if (bytes.size() >= 2 && bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0) {
        // Bits 2 and 1 of the second byte hold the layer code. Example: 0xFB gives (0xFB >> 1) & 3
        // = 1, MP3; 0xF1 gives 0, and its high four bits all set make it AAC.
        const int layer = (bytes[1] >> 1) & 0x03;
        if (layer == 1) {
            return SoundFileFormat::Mp3;
        }
        // Other layer codes, and layer 0 without the high four bits all set, fall through to
        // Unknown.
        if (layer == 0 && (bytes[1] & 0xf0) == 0xf0) {
            return SoundFileFormat::Aac;
        }
    }
    return SoundFileFormat::Unknown;
}

Outcome<WaveClip, std::string> decodeSoundFile(std::string_view fileName,
                                               std::span<const std::uint8_t> bytes,
                                               SoundDecoder* decoder) {
    const SoundFileFormat format = sniffSoundFileFormat(bytes);
    // Wave files never reach the decoder, so they are read even when no decoder is given, and they
    // skip the checks below.
    if (format == SoundFileFormat::Wave) {
        WaveReading wave = parseWave(bytes);
        if (!wave) {
            return refusal(fileName, waveFaultText(wave.refusal().fault));
        }
        return *std::move(wave);
    }
    if (format == SoundFileFormat::Unknown) {
        return refusal(fileName, "это не звуковой файл или его формат программе неизвестен");
    }
    const std::string name(soundFileFormatName(format));
    // A null decoder is allowed and refuses every non-wave format by name.
    if (decoder == nullptr || !decoder->reads(format)) {
        return refusal(fileName,
                       "формат " + name + " на этом компьютере не читается; сохраните звук в WAV");
    }
    // Coming after the format check, an unreadable format is reported as such even when the file
    // is also too large. The limit divided by 1024 × 1024 gives 16 for 16 MiB.
    if (bytes.size() > kMaxImportBytes) {
        return refusal(fileName, "файл " + name + " больше " +
                                     std::to_string(kMaxImportBytes / (1024 * 1024)) +
                                     " МБ, это слишком долго для одной буквы");
    }
    // Enough for the longest clip at the highest rate, and one frame more to tell a longer one.
    const auto maxFrames = static_cast<std::size_t>(kMaxClipSeconds) * kMaxWaveSampleRate + 1;
    Outcome<WaveClip, std::string> decoded = decoder->decode(format, bytes, maxFrames);
    if (!decoded) {
        return refusal(fileName, "файл " + name + " не читается: " + decoded.refusal());
    }
    WaveClip clip = *std::move(decoded);
    // Checked again because a decoder hands back a clip it would not decode with its rate and
    // channels and no samples.
    if (clip.sampleRate < kMinWaveSampleRate || clip.sampleRate > kMaxWaveSampleRate) {
        return refusal(fileName, "частота " + std::to_string(clip.sampleRate) + " Гц не подходит");
    }
    if (clip.channels < 1 || clip.channels > kMaxWaveChannels) {
        return refusal(fileName, "в файле " + std::to_string(clip.channels) +
                                     " каналов, а нужен один или два");
    }
    // A rate or channel refusal was caught above, so what reaches here decoded to no frames at
    // all.
    if (clip.frames() == 0) {
        return refusal(fileName, "в файле " + name + " нет звука");
    }
    // The cap is measured at the clip's own rate: the frame limit passed to the decoder is sized
    // for the highest rate, so a low-rate clip can decode past its allowed length and is refused
    // here.
    if (clip.frames() >
        static_cast<std::size_t>(kMaxClipSeconds) * static_cast<std::size_t>(clip.sampleRate)) {
        return refusal(fileName, "звук длиннее " + std::to_string(kMaxClipSeconds) + " секунд");
    }
    return clip;
}

} // namespace lember
