#pragma once

// A strict reader of the program's wave files: RIFF WAVE, uncompressed 16-bit PCM. Anything else,
// or a file whose chunks do not fit inside it, is reported as an error rather than read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lember::test {

struct PcmWave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples; // interleaved

    double seconds() const;
    double rmsDbfs() const;
    double peakDbfs() const;
};

// The decoded file, or nothing with `error` saying why.
std::optional<PcmWave> readPcmWave(const std::string& path, std::string& error);

} // namespace lember::test
