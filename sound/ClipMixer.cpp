#include "sound/ClipMixer.h"

#include <algorithm>
#include <utility>

namespace lember {

ClipMixer::ClipMixer(int channels, std::size_t fadeFrames)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))),
      fadeFrames_(std::max<std::size_t>(fadeFrames, 1)) {}

std::vector<float> ClipMixer::start(std::vector<float> samples, std::uint64_t id) {
    std::vector<float> released;
    const bool currentAudible = current_.position > 0 && !current_.done();
    if (currentAudible) {
        released = std::exchange(fading_, std::move(current_)).samples;
        fadeElapsed_ = 0;
    } else {
        released = std::move(current_.samples);
    }
    // A clip cut off, or one that never sounded, counts as ended, so nobody waits for it.
    finishedId_ = currentId_;
    // Only whole frames are played; a stray sample at the end has no frame to belong to.
    samples.resize(samples.size() - samples.size() % channels_);
    current_ = Voice{std::move(samples), 0};
    currentId_ = id;
    if (current_.done()) {
        finishedId_ = id;
    }
    return released;
}

// Linear from 1/fade at the first frame to full level at frame `fade` - 1, and the same down to
// the last frame. A clip shorter than two fades never reaches full level. The rise is the exact
// complement of a switch's fade-out, which starts at the same frame.
double ClipMixer::edgeGain(const Voice& voice, std::size_t frame) const {
    const std::size_t frames = voice.samples.size() / channels_;
    const std::size_t fromEdge = std::min(frame + 1, frames - frame);
    if (fromEdge >= fadeFrames_) {
        return 1.0;
    }
    return static_cast<double>(fromEdge) / static_cast<double>(fadeFrames_);
}

ClipMixer::Events ClipMixer::mix(float* out, std::size_t frames) {
    Events events;
    events.started = current_.position == 0 && !current_.done() && frames > 0;
    const bool wasPlaying = !current_.done();
    // Each output sample is summed in double and rounded once, so the complementary gains of a
    // switch cannot round their sum past full scale.
    for (std::size_t f = 0; f < frames; ++f) {
        const bool fading = !fading_.done() && fadeElapsed_ < fadeFrames_;
        double fadingGain = 0.0;
        if (fading) {
            ++fadeElapsed_;
            fadingGain =
                (1.0 - static_cast<double>(fadeElapsed_) / static_cast<double>(fadeFrames_)) *
                edgeGain(fading_, fading_.position / channels_);
        }
        const bool playing = !current_.done();
        const double currentGain =
            playing ? edgeGain(current_, current_.position / channels_) : 0.0;
        for (std::size_t c = 0; c < channels_; ++c) {
            double value = 0.0;
            if (fading) {
                value += fadingGain * fading_.samples[fading_.position++];
            }
            if (playing) {
                value += currentGain * current_.samples[current_.position++];
            }
            out[f * channels_ + c] = static_cast<float>(value);
        }
        if (fadeElapsed_ >= fadeFrames_) {
            fading_.position = fading_.samples.size();
        }
    }
    if (wasPlaying && current_.done()) {
        finishedId_ = currentId_;
        events.finished = true;
    }
    return events;
}

} // namespace lember
