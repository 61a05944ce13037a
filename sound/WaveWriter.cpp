/*
 * Serializes a clip into a 44-byte RIFF/WAVE header followed by its samples as 16-bit
 * little-endian integers; put appends the four-letter chunk tags, the LittleEndian helpers the
 * numbers.
 */
#include "sound/WaveWriter.h"

#include "sound/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lember {

namespace {

using littleEndian::putU16;
using littleEndian::putU32;

// Byte by byte: GCC 12 warns falsely (-Wstringop-overflow) of a range inserted after reserve().
void put(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

} // namespace

std::vector<std::uint8_t> encodeWave16(const WaveClip& clip) {
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    // Two bytes per sample whatever the channel count: a stereo clip of 100 frames holds 200
    // samples, so 400 data bytes.
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The RIFF size counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's header, 36 in all, plus the samples.
    putU32(out, 36 + dataBytes);
    put(out, "WAVE");
    put(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1); // integer PCM
    putU16(out, channels);
    putU32(out, rate);
    // Byte rate here, block align next: at 44100 Hz stereo, 44100·2·2 = 176400 bytes a second and
    // 4 bytes a frame.
    putU32(out, rate * channels * 2);
    putU16(out, channels * 2);
    putU16(out, 16);
    put(out, "data");
    putU32(out, dataBytes);
    for (const float sample : clip.samples) {
        // Scaling by 32767 maps full scale symmetrically: 1.0 gives 32767, -1.0 gives -32767, and
        // 0.5 gives 16383.5, which lround takes away from zero to 16384.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        // The signed value is stored as its two's-complement bit pattern, so -1 is written as
        // 0xFFFF.
        putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return out;
}

} // namespace lember
