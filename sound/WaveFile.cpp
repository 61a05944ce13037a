#include "sound/WaveFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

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

std::uint16_t readU16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t readU32(Bytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint64_t readU64(Bytes bytes, std::size_t at) {
    return static_cast<std::uint64_t>(readU32(bytes, at)) |
           static_cast<std::uint64_t>(readU32(bytes, at + 4)) << 32;
}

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

std::optional<SampleFormat> parseFormatChunk(Bytes body) {
    if (body.size() < 16) {
        return std::nullopt;
    }
    std::uint16_t tag = readU16(body, 0);
    const int channels = readU16(body, 2);
    const std::uint32_t sampleRate = readU32(body, 4);
    const std::size_t blockAlign = readU16(body, 12);
    const int bits = readU16(body, 14);

    if (tag == kFormatExtensible) {
        if (body.size() < 40 || readU16(body, 16) < 22) {
            return std::nullopt;
        }
        const int validBits = readU16(body, 18);
        if (validBits > bits || std::memcmp(body.data() + 26, kGuidSuffix, 14) != 0) {
            return std::nullopt;
        }
        tag = readU16(body, 24);
    }

    SampleFormat format;
    if (tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        format.kind = SampleKind::Integer;
    } else if (tag == kFormatFloat && (bits == 32 || bits == 64)) {
        format.kind = SampleKind::Float;
    } else {
        return std::nullopt;
    }
    if (channels < 1 || channels > kMaxWaveChannels || sampleRate < kMinWaveSampleRate ||
        sampleRate > kMaxWaveSampleRate) {
        return std::nullopt;
    }
    if (blockAlign != static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8)) {
        return std::nullopt;
    }
    format.channels = channels;
    format.sampleRate = static_cast<int>(sampleRate);
    format.bitsPerSample = bits;
    format.blockAlign = blockAlign;
    return format;
}

float finite(double value) {
    if (!std::isfinite(value)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
}

float decodeSample(Bytes data, std::size_t at, const SampleFormat& format) {
    if (format.kind == SampleKind::Float) {
        if (format.bitsPerSample == 32) {
            return finite(std::bit_cast<float>(readU32(data, at)));
        }
        return finite(std::bit_cast<double>(readU64(data, at)));
    }
    switch (format.bitsPerSample) {
    case 8:
        return static_cast<float>(data[at] - 128) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(readU16(data, at))) / 32768.0f;
    case 24: {
        // Place the three bytes at the top of a 32-bit word so the sign comes out right.
        const std::uint32_t raw = static_cast<std::uint32_t>(data[at]) << 8 |
                                  static_cast<std::uint32_t>(data[at + 1]) << 16 |
                                  static_cast<std::uint32_t>(data[at + 2]) << 24;
        return finite(static_cast<std::int32_t>(raw) / 2147483648.0);
    }
    default:
        return finite(static_cast<std::int32_t>(readU32(data, at)) / 2147483648.0);
    }
}

} // namespace

std::optional<WaveClip> parseWave(Bytes bytes) {
    if (bytes.size() < 12 || bytes.size() > kMaxWaveFileBytes || !hasTag(bytes, 0, "RIFF") ||
        !hasTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    const std::size_t riffSize = readU32(bytes, 4);
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        return std::nullopt;
    }
    const std::size_t end = 8 + riffSize;

    std::optional<SampleFormat> format;
    std::optional<Bytes> data;
    std::size_t at = 12;
    while (!data && end - at >= 8) {
        const std::size_t bodySize = readU32(bytes, at + 4);
        const std::size_t bodyAt = at + 8;
        if (bodySize > end - bodyAt) {
            return std::nullopt;
        }
        const Bytes body = bytes.subspan(bodyAt, bodySize);
        if (hasTag(bytes, at, "fmt ")) {
            if (format) {
                return std::nullopt;
            }
            format = parseFormatChunk(body);
            if (!format) {
                return std::nullopt;
            }
        } else if (hasTag(bytes, at, "data")) {
            if (!format) {
                return std::nullopt;
            }
            data = body;
        }
        // Chunks are padded to an even length; the pad byte may be missing after the last one.
        at = bodyAt + bodySize + (bodySize & 1);
        if (at > end) {
            at = end;
        }
    }
    if (!data) {
        return std::nullopt;
    }

    // A trailing partial frame carries no sound and is dropped.
    const std::size_t frames = data->size() / format->blockAlign;
    if (frames == 0 || frames > static_cast<std::size_t>(kMaxClipSeconds) *
                                    static_cast<std::size_t>(format->sampleRate)) {
        return std::nullopt;
    }

    WaveClip clip;
    clip.sampleRate = format->sampleRate;
    clip.channels = format->channels;
    const std::size_t sampleCount = frames * static_cast<std::size_t>(format->channels);
    const std::size_t sampleBytes = static_cast<std::size_t>(format->bitsPerSample / 8);
    clip.samples.resize(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        clip.samples[i] = decodeSample(*data, i * sampleBytes, *format);
    }
    return clip;
}

} // namespace lember
