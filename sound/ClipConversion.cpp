#include "sound/ClipConversion.h"

#include <SDL.h>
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
    if (convertedFrames(clip.frames(), clip.sampleRate, output.sampleRate) > maxFrames) {
        return std::nullopt;
    }
    const std::size_t sourceBytes = clip.samples.size() * sizeof(float);
    if (sourceBytes > static_cast<std::size_t>(INT32_MAX)) {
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

    // SDL converts in place and needs len * len_mult bytes of room; a few frames more keep a
    // rounding slip in its length arithmetic inside the buffer.
    const std::size_t room = sourceBytes * static_cast<std::size_t>(cvt.len_mult) +
                             static_cast<std::size_t>(output.channels) * sizeof(float) * 16;
    std::vector<float> buffer((room + sizeof(float) - 1) / sizeof(float));
    std::memcpy(buffer.data(), clip.samples.data(), sourceBytes);
    cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
    cvt.len = static_cast<int>(sourceBytes);
    if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt < 0) {
        return std::nullopt;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(output.channels) * sizeof(float);
    const std::size_t frames = static_cast<std::size_t>(cvt.len_cvt) / frameBytes;
    if (frames == 0 || frames > maxFrames) {
        return std::nullopt;
    }
    buffer.resize(frames * static_cast<std::size_t>(output.channels));
    return buffer;
}

} // namespace lember
