#pragma once

// Small wave files made in code for the sound tests and the fuzzer's seed corpus: well-formed
// files in every supported sample format, and a table of malformed ones.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace lember::fixtures {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kPcm = 1;
inline constexpr std::uint16_t kFloat = 3;
inline constexpr std::uint16_t kExtensible = 0xFFFE;

// Everything a RIFF/WAVE file says about itself. The derived sizes are filled in from the data
// unless a field below forges them.
struct WaveLayout {
    std::uint16_t formatTag = kPcm;
    std::uint16_t subFormatTag = kPcm; // for the extensible format
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bitsPerSample = 16;
    Bytes data;
    std::int64_t forgedRiffSize = -1;
    std::int64_t forgedDataSize = -1;
    std::int64_t forgedBlockAlign = -1;
    Bytes chunksBeforeFormat; // whole chunks, header included
    Bytes chunksBeforeData;
};

Bytes waveFile(const WaveLayout& layout);

// One sample in a format's byte encoding: value in [-1, 1], bits 8/16/24/32 for integer PCM,
// 32/64 for float.
Bytes encodeSample(double value, std::uint16_t formatTag, std::uint16_t bits);

// A 16-bit mono file holding one constant value: easy to find again in the mixed output.
Bytes constantWave(double value, double seconds, std::uint32_t sampleRate = 44100);

// A chunk with its header, padded to an even length.
Bytes chunk(const char (&id)[5], const Bytes& body);

struct NamedWave {
    std::string name;
    Bytes contents;
};

// Files every careful reader must refuse.
std::vector<NamedWave> malformedWaves();

// A well-formed file per supported format: 100 frames, the first channel at 0.5 and the second
// (when there is one) at -0.25.
struct FormatCase {
    std::string name;
    WaveLayout layout;
};
std::vector<FormatCase> wellFormedWaves();
inline constexpr std::size_t kWellFormedFrames = 100;

// How test reports name a case.
void printTo(const NamedWave& wave, std::ostream* out);
void printTo(const FormatCase& format, std::ostream* out);

} // namespace lember::fixtures
