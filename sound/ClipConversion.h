#pragma once

// Brings a decoded clip to the output device's sample rate and channel count.

#include "sound/OutputFormat.h"
#include "sound/WaveFile.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace lember {

// The number of output frames a clip of `frames` source frames becomes, rounded up.
std::size_t convertedFrames(std::size_t frames, int sourceRate, int outputRate);

// The clip as output samples, or nothing when it cannot be converted or would come out longer
// than kMaxClipSeconds.
std::optional<std::vector<float>> convertClip(const WaveClip& clip, OutputFormat output);

} // namespace lember
