#pragma once

// Brings a decoded clip to the output device's sample rate and channel count, in plain C++, so
// that every output device converts the same way.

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
//
// The rate is changed with a windowed-sinc filter whose cut-off lies just below the lower of the
// two rates' Nyquist frequencies, so that neither a lower nor a higher source rate leaves images
// or aliases in the audible band. Before its first frame and after its last, the clip is taken to
// hold its first and last frame: a constant clip stays constant to both ends, and a clip of a few
// frames keeps its level (the player fades every clip in and out anyway). Mono becomes every
// output channel; stereo to mono is the two channels' mean; beyond the source's channels an
// output channel is silent.
std::optional<std::vector<float>> convertClip(const WaveClip& clip, OutputFormat output);

} // namespace lember
