// libFuzzer target for the path a sound file takes from its bytes to the samples the device
// plays. Besides the sanitizers' own checks, it holds the reader to its promises: only finite
// samples within full scale, never more than the longest clip.

#include "sound/ClipConversion.h"
#include "sound/WaveFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool withinFullScale(float sample) {
    return std::isfinite(sample) && sample >= -1.0f && sample <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto clip = lember::parseWave({data, size});
    if (!clip) {
        return 0;
    }
    require(clip->channels >= 1 && clip->channels <= lember::kMaxWaveChannels);
    require(clip->sampleRate >= lember::kMinWaveSampleRate &&
            clip->sampleRate <= lember::kMaxWaveSampleRate);
    require(clip->frames() > 0 && clip->samples.size() % clip->channels == 0);
    require(clip->frames() <= static_cast<std::size_t>(lember::kMaxClipSeconds) * clip->sampleRate);
    for (const float sample : clip->samples) {
        require(withinFullScale(sample));
    }

    constexpr lember::OutputFormat kOutput{44100, 2};
    const auto converted = lember::convertClip(*clip, kOutput);
    if (converted) {
        require(!converted->empty() && converted->size() % kOutput.channels == 0);
        require(converted->size() / kOutput.channels <=
                static_cast<std::size_t>(lember::kMaxClipSeconds) * kOutput.sampleRate);
    }
    return 0;
}
