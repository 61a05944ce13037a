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
    current_ = Voice{std::move(samples), 0};
    currentId_ = id;
    if (current_.done()) {
        finishedId_ = id;
    }
    return released;
}

ClipMixer::Events ClipMixer::mix(float* out, std::size_t frames) {
    const std::size_t count = frames * channels_;
    std::fill(out, out + count, 0.0f);

    if (!fading_.done() && fadeElapsed_ < fadeFrames_) {
        const std::size_t fadeFrames =
            std::min({frames, fadeFrames_ - fadeElapsed_,
                      (fading_.samples.size() - fading_.position) / channels_});
        for (std::size_t f = 0; f < fadeFrames; ++f) {
            const float gain =
                1.0f - static_cast<float>(fadeElapsed_ + f + 1) / static_cast<float>(fadeFrames_);
            for (std::size_t c = 0; c < channels_; ++c) {
                out[f * channels_ + c] += gain * fading_.samples[fading_.position++];
            }
        }
        fadeElapsed_ += fadeFrames;
        if (fadeElapsed_ >= fadeFrames_) {
            fading_.position = fading_.samples.size();
        }
    }

    Events events;
    if (!current_.done()) {
        events.started = current_.position == 0;
        const std::size_t take = std::min(count, current_.samples.size() - current_.position);
        for (std::size_t i = 0; i < take; ++i) {
            out[i] += current_.samples[current_.position++];
        }
        if (current_.done()) {
            finishedId_ = currentId_;
            events.finished = true;
        }
    }
    return events;
}

} // namespace lember
