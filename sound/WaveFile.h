#pragma once

// A strict reader for RIFF/WAVE sound files. The files lie outside the program, so every size is
// checked against the bytes actually present before anything is allocated, and anything this
// reader does not fully understand is refused rather than guessed at.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// Decodes a whole file's bytes. Accepts integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32
// or 64 bits, mono or stereo, in the plain or the extensible format chunk. Returns nothing for a
// file that is malformed, inconsistent, empty of sound or outside the limits above.
std::optional<WaveClip> parseWave(std::span<const std::uint8_t> bytes);

} // namespace lember
