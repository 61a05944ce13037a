/*
 * Each reader builds its value from the lowest byte up and each writer appends the lowest byte
 * first; the 32-bit forms are made of two 16-bit halves, so bytes 0x34 0x12 read as 0x1234.
 */
#pragma once

// The little-endian integers of the file formats the program writes and reads (RIFF, zip).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lember::littleEndian {

// The caller keeps at + 1 inside the span, since the span's index operator does not check it.
inline std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(readU16(bytes, at)) |
           static_cast<std::uint32_t>(readU16(bytes, at + 2)) << 16;
}

inline void putU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

} // namespace lember::littleEndian
