// libFuzzer target for the path a sound file takes from its bytes to the samples the device
// plays. Besides the sanitizers' own checks, it holds the reader to its promises: only finite
// samples within full scale, never more than the longest clip.

#include "sound/ClipConversion.h"
#include "sound/WaveFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool WithinFullScale(float sample) {
    return std::isfinite(sample) && sample >= -1.0f && sample <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto clip = lember::ParseWave({data, size});
    if (!clip) {
        return 0;
    }
    Require(clip->Channels >= 1 && clip->Channels <= lember::kMaxWaveChannels);
    Require(clip->SampleRate >= lember::kMinWaveSampleRate &&
            clip->SampleRate <= lember::kMaxWaveSampleRate);
    Require(clip->Frames() > 0 && clip->Samples.size() % clip->Channels == 0);
    Require(clip->Frames() <= static_cast<std::size_t>(lember::kMaxClipSeconds) * clip->SampleRate);
    for (const float sample : clip->Samples) {
        Require(WithinFullScale(sample));
    }

    constexpr lember::OutputFormat kOutput{44100, 2};
    const auto converted = lember::ConvertClip(*clip, kOutput);
    if (converted) {
        Require(!converted->empty() && converted->size() % kOutput.Channels == 0);
        Require(converted->size() / kOutput.Channels <=
                static_cast<std::size_t>(lember::kMaxClipSeconds) * kOutput.SampleRate);
    }
    return 0;
}
