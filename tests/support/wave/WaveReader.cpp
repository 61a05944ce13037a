/*
 * Reads a whole wave file into memory and walks its chunks, accepting only uncompressed 16-bit
 * PCM, and PcmWave then measures the decoded samples. readPcmWave checks the 12-byte RIFF/WAVE
 * header, then steps chunk by chunk, taking the format from the fmt chunk and the samples from a
 * data chunk that must come after it. Unknown chunks are skipped. The level helpers measure
 * against 16-bit full scale, so a sample of -32768 is 0 dBFS.
 */
#include "tests/support/wave/WaveReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace lember::test {

namespace {

// Little-endian, as RIFF stores every field; the caller has already checked that these bytes lie
// inside the file.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Measured against 16-bit full scale: 16384 gives 20·log10(0.5), about -6.02 dB. Zero floors at
// -200 instead of the log's minus infinity.
double toDbfs(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude / 32768.0) : -200;
}

} // namespace

double PcmWave::seconds() const {
    if (channels <= 0 || sampleRate <= 0) {
        return 0;
    }
    // Samples are interleaved, so a frame holds one sample per channel: 88200 stereo samples at
    // 44100 Hz give 1 second.
    return double(samples.size()) / channels / sampleRate;
}

double PcmWave::rmsDbfs() const {
    if (samples.empty()) {
        return -200;
    }
    double sum = 0;
    for (std::int16_t sample : samples) {
        sum += double(sample) * sample;
    }
    // Root of the mean square, taken over all channels together.
    return toDbfs(std::sqrt(sum / double(samples.size())));
}

double PcmWave::peakDbfs() const {
    int peak = 0;
    for (std::int16_t sample : samples) {
        // The sample is widened to int first because -32768 has no positive int16 counterpart; its
        // peak of 32768 reads as 0 dBFS.
        peak = std::max(peak, std::abs(int(sample)));
    }
    return toDbfs(peak);
}

std::optional<PcmWave> readPcmWave(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }

    PcmWave wave;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    // The walk stops once fewer than 8 header bytes remain, so a short tail is ignored.
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t size = le32(chunk + 4);
        // The size is compared with the bytes left after the header rather than by adding at + 8 +
        // size, which could wrap for a size near 2^32.
        if (size > bytes.size() - at - 8) {
            error = "chunk runs past the end of the file";
            return std::nullopt;
        }
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Only tag 1 passes, so float and extensible files are refused. Bits per sample sits
            // at byte 14 of the body.
            if (size < 16 || le16(body) != 1) {
                error = "format is not plain PCM";
                return std::nullopt;
            }
            wave.channels = le16(body + 2);
            wave.sampleRate = int(le32(body + 4));
            wave.bitsPerSample = le16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk that comes before any fmt chunk is refused, as is any sample width
            // other than 16.
            if (!haveFormat || wave.bitsPerSample != 16) {
                error = "data is not 16-bit PCM";
                return std::nullopt;
            }
            // An odd trailing byte is dropped. A later data chunk replaces these samples.
            wave.samples.resize(size / 2);
            for (std::size_t i = 0; i < wave.samples.size(); ++i) {
                wave.samples[i] = std::int16_t(le16(body + 2 * i));
            }
            haveData = true;
        }
        // Odd-sized chunks carry one pad byte: a size of 3 advances the walk by 12 bytes.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = "no format or no data chunk";
        return std::nullopt;
    }
    return wave;
}

} // namespace lember::test
