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

std::uint16_t ReadU16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadU32(Bytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint64_t ReadU64(Bytes bytes, std::size_t at) {
    return static_cast<std::uint64_t>(ReadU32(bytes, at)) |
           static_cast<std::uint64_t>(ReadU32(bytes, at + 4)) << 32;
}

bool HasTag(Bytes bytes, std::size_t at, std::string_view tag) {
    return std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

enum class SampleKind { Integer, Float };

struct SampleFormat {
    SampleKind Kind = SampleKind::Integer;
    int Channels = 0;
    int SampleRate = 0;
    int BitsPerSample = 0;
    std::size_t BlockAlign = 0; // bytes per frame
};

std::optional<SampleFormat> ParseFormatChunk(Bytes body) {
    if (body.size() < 16) {
        return std::nullopt;
    }
    std::uint16_t tag = ReadU16(body, 0);
    const int channels = ReadU16(body, 2);
    const std::uint32_t sampleRate = ReadU32(body, 4);
    const std::size_t blockAlign = ReadU16(body, 12);
    const int bits = ReadU16(body, 14);

    if (tag == kFormatExtensible) {
        if (body.size() < 40 || ReadU16(body, 16) < 22) {
            return std::nullopt;
        }
        const int validBits = ReadU16(body, 18);
        if (validBits > bits || std::memcmp(body.data() + 26, kGuidSuffix, 14) != 0) {
            return std::nullopt;
        }
        tag = ReadU16(body, 24);
    }

    SampleFormat format;
    if (tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        format.Kind = SampleKind::Integer;
    } else if (tag == kFormatFloat && (bits == 32 || bits == 64)) {
        format.Kind = SampleKind::Float;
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
    format.Channels = channels;
    format.SampleRate = static_cast<int>(sampleRate);
    format.BitsPerSample = bits;
    format.BlockAlign = blockAlign;
    return format;
}

float Finite(double value) {
    if (!std::isfinite(value)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
}

float DecodeSample(Bytes data, std::size_t at, const SampleFormat& format) {
    if (format.Kind == SampleKind::Float) {
        if (format.BitsPerSample == 32) {
            return Finite(std::bit_cast<float>(ReadU32(data, at)));
        }
        return Finite(std::bit_cast<double>(ReadU64(data, at)));
    }
    switch (format.BitsPerSample) {
    case 8:
        return static_cast<float>(data[at] - 128) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(ReadU16(data, at))) / 32768.0f;
    case 24: {
        // Place the three bytes at the top of a 32-bit word so the sign comes out right.
        const std::uint32_t raw = static_cast<std::uint32_t>(data[at]) << 8 |
                                  static_cast<std::uint32_t>(data[at + 1]) << 16 |
                                  static_cast<std::uint32_t>(data[at + 2]) << 24;
        return Finite(static_cast<std::int32_t>(raw) / 2147483648.0);
    }
    default:
        return Finite(static_cast<std::int32_t>(ReadU32(data, at)) / 2147483648.0);
    }
}

} // namespace

std::optional<WaveClip> ParseWave(Bytes bytes) {
    if (bytes.size() < 12 || bytes.size() > kMaxWaveFileBytes || !HasTag(bytes, 0, "RIFF") ||
        !HasTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    const std::size_t riffSize = ReadU32(bytes, 4);
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        return std::nullopt;
    }
    const std::size_t end = 8 + riffSize;

    std::optional<SampleFormat> format;
    std::optional<Bytes> data;
    std::size_t at = 12;
    while (!data && end - at >= 8) {
        const std::size_t bodySize = ReadU32(bytes, at + 4);
        const std::size_t bodyAt = at + 8;
        if (bodySize > end - bodyAt) {
            return std::nullopt;
        }
        const Bytes body = bytes.subspan(bodyAt, bodySize);
        if (HasTag(bytes, at, "fmt ")) {
            if (format) {
                return std::nullopt;
            }
            format = ParseFormatChunk(body);
            if (!format) {
                return std::nullopt;
            }
        } else if (HasTag(bytes, at, "data")) {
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
    const std::size_t frames = data->size() / format->BlockAlign;
    if (frames == 0 || frames > static_cast<std::size_t>(kMaxClipSeconds) *
                                    static_cast<std::size_t>(format->SampleRate)) {
        return std::nullopt;
    }

    WaveClip clip;
    clip.SampleRate = format->SampleRate;
    clip.Channels = format->Channels;
    const std::size_t sampleCount = frames * static_cast<std::size_t>(format->Channels);
    const std::size_t sampleBytes = static_cast<std::size_t>(format->BitsPerSample / 8);
    clip.Samples.resize(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        clip.Samples[i] = DecodeSample(*data, i * sampleBytes, *format);
    }
    return clip;
}

} // namespace lember
