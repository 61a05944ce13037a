/*
 * Decodes a RIFF/WAVE file's bytes into float samples, or refuses it with a WaveFault and an
 * English reason. parseWave checks the overall size first. walkChunks then validates the RIFF
 * header and steps through the chunks, passing the first format chunk to parseFormatChunk and
 * stopping at the data chunk. decodeFrames caps the length in seconds and turns each interleaved
 * sample into a float in [-1, 1] through decodeSample. Multi-byte fields are read little-endian
 * through readU16, readU32 and readU64, and each offset is checked against the available size
 * before it is read.
 */
#include "sound/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace lember {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The extensible format names its sample format by a GUID whose first two bytes are the plain
// format tag and whose remaining fourteen bytes are this fixed suffix.
constexpr std::uint8_t kGuidSuffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian: the bytes 0x34 0x12 read as 0x1234.
std::uint16_t readU16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t readU32(Bytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Low word first, as in a little-endian 64-bit value.
std::uint64_t readU64(Bytes bytes, std::size_t at) {
    return static_cast<std::uint64_t>(readU32(bytes, at)) |
           static_cast<std::uint64_t>(readU32(bytes, at + 4)) << 32;
}

// Compares raw bytes; callers make sure tag.size() bytes exist at `at` first.
bool hasTag(Bytes bytes, std::size_t at, std::string_view tag) {
    return std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

enum class SampleKind { Integer, Float };

struct SampleFormat {
    SampleKind kind = SampleKind::Integer;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::size_t blockAlign = 0; // bytes per frame
};

// The sample encodings read, each with the sample sizes read and what a file of another size is
// told, after its size ("12-bit").
struct AcceptedEncoding {
    std::uint16_t tag;
    SampleKind kind;
    std::span<const int> bits;
    const char* refusal;
};

// Container sizes in bits; a sample is read from exactly bits / 8 bytes.
constexpr int kIntegerBits[] = {8, 16, 24, 32};
constexpr int kFloatBits[] = {32, 64};
constexpr AcceptedEncoding kAcceptedEncodings[] = {
    {kFormatPcm, SampleKind::Integer, kIntegerBits, " PCM; only 8, 16, 24 and 32 bits are read"},
    {kFormatFloat, SampleKind::Float, kFloatBits, " float; only 32 and 64 bits are read"},
};

const AcceptedEncoding* acceptedEncoding(std::uint16_t tag) {
    for (const AcceptedEncoding& encoding : kAcceptedEncodings) {
        if (encoding.tag == tag) {
            return &encoding;
        }
    }
    return nullptr;
}

WaveRefusal refuse(WaveFault fault, std::string reason) {
    return {fault, std::move(reason)};
}

std::string hex16(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string channelsText(int channels) {
    return std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

Outcome<SampleFormat, WaveRefusal> parseFormatChunk(Bytes body) {
    if (body.size() < 16) {
        return refuse(WaveFault::MalformedFormat,
                      "a format chunk of " + std::to_string(body.size()) + " bytes, too short");
    }
    // Offsets follow the standard format chunk: tag at 0, channels at 2, rate at 4, block align at
    // 12 and bits at 14. The byte rate at 8 is never read.
    std::uint16_t tag = readU16(body, 0);
    const int channels = readU16(body, 2);
    const std::uint32_t sampleRate = readU32(body, 4);
    const std::size_t blockAlign = readU16(body, 12);
    const int bits = readU16(body, 14);
    const std::string size = std::to_string(bits) + "-bit";

    if (tag == kFormatExtensible) {
        // The extension's size, at offset 16, must be at least 22, covering valid bits at 18, the
        // channel mask and the 16-byte sub-format at 24. That gives 16 + 2 + 22 = 40 bytes in all.
        if (body.size() < 40 || readU16(body, 16) < 22) {
            return refuse(WaveFault::MalformedFormat,
                          "WAVE_FORMAT_EXTENSIBLE with a format chunk too short for it");
        }
        const int validBits = readU16(body, 18);
        if (validBits > bits) {
            return refuse(WaveFault::MalformedFormat, size + " WAVE_FORMAT_EXTENSIBLE claiming " +
                                                          std::to_string(validBits) +
                                                          " valid bits");
        }
        // The sub-format begins at offset 24. Its last fourteen bytes are compared here, and its
        // first two are read below as the plain tag, after which the file is handled as plain PCM
        // or float.
        if (std::memcmp(body.data() + 26, kGuidSuffix, 14) != 0) {
            return refuse(WaveFault::UnsupportedEncoding,
                          size + " WAVE_FORMAT_EXTENSIBLE with an unknown sub-format");
        }
        tag = readU16(body, 24);
        if (tag != kFormatPcm && tag != kFormatFloat) {
            return refuse(WaveFault::UnsupportedEncoding,
                          size + " WAVE_FORMAT_EXTENSIBLE with sub-format " + hex16(tag) +
                              ", neither PCM nor float");
        }
    }

    const AcceptedEncoding* encoding = acceptedEncoding(tag);
    if (encoding == nullptr) {
        return refuse(WaveFault::UnsupportedEncoding,
                      "format " + hex16(tag) + ", neither PCM nor float (a compressed format?)");
    }
    // Checks the container size, not the valid bits, so a sample with 24 valid bits in a 32-bit
    // container is decoded as 32-bit.
    if (std::find(encoding->bits.begin(), encoding->bits.end(), bits) == encoding->bits.end()) {
        return refuse(WaveFault::UnsupportedEncoding, size + encoding->refusal);
    }
    SampleFormat format;
    format.kind = encoding->kind;
    if (channels < 1 || channels > kMaxWaveChannels) {
        return refuse(WaveFault::UnsupportedChannels,
                      channelsText(channels) + "; only mono and stereo are read");
    }
    if (sampleRate < kMinWaveSampleRate || sampleRate > kMaxWaveSampleRate) {
        return refuse(WaveFault::UnsupportedSampleRate,
                      "a sample rate of " + std::to_string(sampleRate) + " Hz; only " +
                          std::to_string(kMinWaveSampleRate) + " to " +
                          std::to_string(kMaxWaveSampleRate) + " Hz are read");
    }
    // For 24-bit stereo this must be 6. Channels are at least 1 and every accepted size is at
    // least one whole byte, so a format that passes has a block align of at least 1, which
    // decodeFrames divides by.
    if (blockAlign != static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8)) {
        return refuse(WaveFault::InconsistentBlockAlign,
                      "frames of " + std::to_string(blockAlign) + " bytes for " +
                          channelsText(channels) + " of " + size + " samples");
    }
    format.channels = channels;
    format.sampleRate = static_cast<int>(sampleRate);
    format.bitsPerSample = bits;
    format.blockAlign = blockAlign;
    return format;
}

// The value of type To with the same bits as `value`. Written out because the standard library
// of the WebAssembly compiler has no std::bit_cast.
template <typename To, typename From> To sameBits(From value) {
    static_assert(sizeof(To) == sizeof(From));
    To result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

float finite(double value) {
    // NaN and infinities in a float file become silence; finite values beyond full scale are
    // clipped to ±1.
    if (!std::isfinite(value)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
}

float decodeSample(Bytes data, std::size_t at, const SampleFormat& format) {
    if (format.kind == SampleKind::Float) {
        if (format.bitsPerSample == 32) {
            return finite(sameBits<float>(readU32(data, at)));
        }
        return finite(sameBits<double>(readU64(data, at)));
    }
    switch (format.bitsPerSample) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0.0 and 255 gives
        // 127/128.
        return static_cast<float>(data[at] - 128) / 128.0f;
    case 16:
        // 0x8000 gives exactly -1.0 and 0x7FFF gives 32767/32768.
        return static_cast<float>(static_cast<std::int16_t>(readU16(data, at))) / 32768.0f;
    case 24: {
        // Place the three bytes at the top of a 32-bit word so the sign comes out right.
        const std::uint32_t raw = static_cast<std::uint32_t>(data[at]) << 8 |
                                  static_cast<std::uint32_t>(data[at + 1]) << 16 |
                                  static_cast<std::uint32_t>(data[at + 2]) << 24;
        // The bytes FF FF 7F give raw 0x7FFFFF00, just under 1.0; the bytes 00 00 80 give
        // 0x80000000, exactly -1.0.
        return finite(static_cast<std::int32_t>(raw) / 2147483648.0);
    }
    default:
        // Only 32-bit integer samples reach here, since parseFormatChunk accepts no other integer
        // size beyond 8, 16 and 24.
        return finite(static_cast<std::int32_t>(readU32(data, at)) / 2147483648.0);
    }
}

// The chunks a file is made of, as far as the sound needs them: its format, and its sound data.
struct WaveChunks {
    SampleFormat format;
    Bytes data;
};

// Checks the RIFF/WAVE header and walks the chunks up to the sound data, reading the format chunk
// on the way; every other chunk is passed over.
Outcome<WaveChunks, WaveRefusal> walkChunks(Bytes bytes) {
    // A size of at least 12 covers both tags and the size field read next.
    if (bytes.size() < 12 || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) {
        return refuse(WaveFault::NotWave, "not a RIFF/WAVE file");
    }
    const std::size_t riffSize = readU32(bytes, 4);
    // riffSize counts everything after the first eight bytes, so it must include "WAVE" and must
    // not claim more than the file holds. Bytes beyond 8 + riffSize are ignored. A 100-byte file
    // claiming 120 bytes is refused as cut short.
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        return refuse(WaveFault::Truncated, "cut short: its header claims " +
                                                std::to_string(riffSize + 8) + " bytes, it has " +
                                                std::to_string(bytes.size()));
    }
    const std::size_t end = 8 + riffSize;

    std::optional<SampleFormat> format;
    std::size_t at = 12;
    // at never passes end, so end - at cannot wrap. Eight bytes are needed for a chunk's name and
    // size.
    while (end - at >= 8) {
        const std::size_t bodySize = readU32(bytes, at + 4);
        const std::size_t bodyAt = at + 8;
        const std::string name(reinterpret_cast<const char*>(bytes.data() + at), 4);
        // Compared as a remainder rather than as bodyAt + bodySize > end, because that sum can
        // overflow a 32-bit size_t when bodySize is close to 4 GiB.
        if (bodySize > end - bodyAt) {
            return refuse(WaveFault::Truncated, "cut short: its \"" + name + "\" chunk claims " +
                                                    std::to_string(bodySize) + " bytes, " +
                                                    std::to_string(end - bodyAt) + " are left");
        }
        const Bytes body = bytes.subspan(bodyAt, bodySize);
        if (hasTag(bytes, at, "fmt ")) {
            // A second format chunk is refused instead of being allowed to replace the first.
            if (format) {
                return refuse(WaveFault::TwoFormatChunks, "two format chunks");
            }
            auto parsed = parseFormatChunk(body);
            if (!parsed) {
                return parsed.refusal();
            }
            format = *parsed;
        } else if (hasTag(bytes, at, "data")) {
            if (!format) {
                return refuse(WaveFault::DataBeforeFormat, "sound data before its format chunk");
            }
            // Decoding stops at the first data chunk; chunks after it are never examined.
            return WaveChunks{*format, body};
        }
        // Chunks are padded to an even length; the pad byte may be missing after the last one.
        at = std::min(bodyAt + bodySize + (bodySize & 1), end);
    }
    // Reached when fewer than eight bytes are left before the RIFF end and no data chunk has been
    // found.
    return refuse(WaveFault::NoDataChunk,
                  format ? "no sound data chunk" : "neither a format chunk nor sound data");
}

// The whole frames of `data` as samples; a trailing partial frame carries no sound and is dropped.
WaveReading decodeFrames(const SampleFormat& format, Bytes data) {
    // A 1001-byte data chunk of 16-bit stereo (block align 4) gives 250 frames, and its last byte
    // is dropped.
    const std::size_t frames = data.size() / format.blockAlign;
    if (frames == 0) {
        return refuse(WaveFault::NoFrames, "no sound: not one whole frame of data");
    }
    // The limit is counted in frames at the file's own rate, so at 48000 Hz it is kMaxClipSeconds
    // × 48000 frames, whatever the channel count.
    if (frames >
        static_cast<std::size_t>(kMaxClipSeconds) * static_cast<std::size_t>(format.sampleRate)) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f",
                      static_cast<double>(frames) / format.sampleRate);
        return refuse(WaveFault::TooLong, std::string(seconds) + " seconds long; at most " +
                                              std::to_string(kMaxClipSeconds) + " are played");
    }

    WaveClip clip;
    clip.sampleRate = format.sampleRate;
    clip.channels = format.channels;
    const std::size_t sampleCount = frames * static_cast<std::size_t>(format.channels);
    const std::size_t sampleBytes = static_cast<std::size_t>(format.bitsPerSample / 8);
    clip.samples.resize(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        // Samples stay interleaved as in the file. Sample i starts i × sampleBytes into the data,
        // which frames × blockAlign keeps inside it.
        clip.samples[i] = decodeSample(data, i * sampleBytes, format);
    }
    return clip;
}

} // namespace

WaveReading parseWave(Bytes bytes) {
    // Checked before anything else, so an oversized file is refused without being walked.
    if (bytes.size() > kMaxWaveFileBytes) {
        // Appended rather than prefixed: GCC 12 for 32-bit x86 sees an overlapping copy, which
        // is none, in a string literal put before a temporary string.
        return refuse(WaveFault::TooLarge,
                      std::string("larger than ")
                          .append(std::to_string(kMaxWaveFileBytes / (1024 * 1024)))
                          .append(" MiB"));
    }
    // Tested on its own so that an empty file gets its own sentence instead of the RIFF header
    // one.
    if (bytes.empty()) {
        return refuse(WaveFault::NotWave, "an empty file");
    }
    const auto chunks = walkChunks(bytes);
    if (!chunks) {
        return chunks.refusal();
    }
    return decodeFrames(chunks->format, chunks->data);
}

} // namespace lember
