#pragma once

// A strict reader for RIFF/WAVE sound files. The files lie outside the program, so every size is
// checked against the bytes actually present before anything is allocated, and anything this
// reader does not fully understand is refused rather than guessed at.

#include "sound/Outcome.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lember {

// Files larger than this are refused without being decoded.
inline constexpr std::size_t kMaxWaveFileBytes = 4 * 1024 * 1024;
// The sample rates and channel counts a plausible recording has.
inline constexpr int kMinWaveSampleRate = 8000;
inline constexpr int kMaxWaveSampleRate = 192000;
inline constexpr int kMaxWaveChannels = 2;
// The longest clip the program plays, before and after conversion. It also bounds how long the
// synchronous cue can hold the window.
inline constexpr int kMaxClipSeconds = 20;

// Decoded sound: interleaved frames, every sample a finite value in [-1, 1].
struct WaveClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// What is wrong with a refused file.
enum class WaveFault {
    NotWave,         // no RIFF/WAVE header
    TooLarge,        // more than kMaxWaveFileBytes
    Truncated,       // a size in the file claims more bytes than there are
    MalformedFormat, // the format chunk is too short or contradicts itself
    TwoFormatChunks,
    DataBeforeFormat,
    NoDataChunk,
    UnsupportedEncoding,    // compressed, or a sample size this reader does not decode
    UnsupportedChannels,    // neither mono nor stereo
    UnsupportedSampleRate,  // outside kMinWaveSampleRate..kMaxWaveSampleRate
    InconsistentBlockAlign, // the frame size does not match the channels and sample size
    NoFrames,               // not one whole frame of sound
    TooLong,                // longer than kMaxClipSeconds
};

struct WaveRefusal {
    WaveFault fault = WaveFault::NotWave;
    // For a person: what the file is and why it is not played, with the file's own figures,
    // e.g. "24-bit WAVE_FORMAT_EXTENSIBLE with an unknown sub-format".
    std::string reason;
};

using WaveReading = Outcome<WaveClip, WaveRefusal>;

// Decodes a whole file's bytes. Accepts integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32
// or 64 bits, mono or stereo, in the plain or the extensible format chunk. Refuses, saying why, a
// file that is malformed, inconsistent, empty of sound or outside the limits above.
WaveReading parseWave(std::span<const std::uint8_t> bytes);

} // namespace lember
