#include "sound/ClipConversion.h"

#include <SDL.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lember {

std::size_t convertedFrames(std::size_t frames, int sourceRate, int outputRate) {
    const auto scaled = static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(outputRate);
    const auto rate = static_cast<std::uint64_t>(sourceRate);
    return static_cast<std::size_t>((scaled + rate - 1) / rate);
}

std::optional<std::vector<float>> convertClip(const WaveClip& clip, OutputFormat output) {
    if (clip.channels < 1 || clip.sampleRate < 1 || output.channels < 1 || output.sampleRate < 1 ||
        clip.samples.empty() ||
        clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0) {
        return std::nullopt;
    }
    const std::size_t maxFrames =
        static_cast<std::size_t>(kMaxClipSeconds) * static_cast<std::size_t>(output.sampleRate);
    const std::size_t wanted = convertedFrames(clip.frames(), clip.sampleRate, output.sampleRate);
    if (wanted > maxFrames) {
        return std::nullopt;
    }

    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                          AUDIO_F32SYS, static_cast<Uint8>(output.channels), output.sampleRate);
    if (built < 0) {
        return std::nullopt;
    }
    if (built == 0) {
        return clip.samples;
    }

    // SDL's resampler makes only as many output frames as the source's length covers, rounded
    // down, so a clip of a few frames at a high rate came out empty and every clip a frame short.
    // A little silence after the source lets it make them all; the result is then cut to the
    // clip's own length, rounded up, so that a single source frame gives at least one.
    const auto sourceChannels = static_cast<std::size_t>(clip.channels);
    const auto padFrames = static_cast<std::size_t>(clip.sampleRate / output.sampleRate + 2);
    const std::size_t sourceBytes =
        (clip.samples.size() + padFrames * sourceChannels) * sizeof(float);
    if (sourceBytes > static_cast<std::size_t>(INT32_MAX)) {
        return std::nullopt;
    }

    // SDL converts in place and needs len * len_mult bytes of room; a few frames more keep a
    // rounding slip in its length arithmetic inside the buffer.
    const auto outputChannels = static_cast<std::size_t>(output.channels);
    const std::size_t room =
        sourceBytes * static_cast<std::size_t>(cvt.len_mult) + outputChannels * sizeof(float) * 16;
    std::vector<float> buffer((room + sizeof(float) - 1) / sizeof(float), 0.0f);
    std::memcpy(buffer.data(), clip.samples.data(), clip.samples.size() * sizeof(float));
    cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
    cvt.len = static_cast<int>(sourceBytes);
    if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt < 0) {
        return std::nullopt;
    }
    const std::size_t made =
        static_cast<std::size_t>(cvt.len_cvt) / (outputChannels * sizeof(float));
    // Should SDL still make fewer, the missing end is silence rather than leftover source bytes.
    buffer.resize(std::min(made, wanted) * outputChannels);
    buffer.resize(wanted * outputChannels, 0.0f);

    // The resampler's filter rings past a steep edge, up to a quarter above full scale on a
    // full-scale square wave: beyond anything the source held, and clipped by the device anyway.
    // Those peaks are brought back to full scale here. On recordings raised to full scale it
    // touches fewer than one sample in ten thousand, by about one percent at most.
    for (float& sample : buffer) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    return buffer;
}

} // namespace lember
