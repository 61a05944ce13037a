#pragma once

// What the audio callback plays: the current clip from where it has got to and, for a few
// milliseconds after a switch, the clip it replaced fading out, so that cutting a sound off does
// not click. Every clip also rises from silence over its first few milliseconds and falls back to
// silence over its last, so that one which starts or ends away from zero (a recording cut
// mid-wave, a constant level) does not thump. Plain single-threaded logic; the player guards it
// with its lock.
//
// The old clip's fade-out and the new clip's rise run side by side and their gains add up to one
// at every frame, so clips whose samples lie in [-1, 1] mix to output in [-1, 1].

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lember {

class ClipMixer {
public:
    // What one Mix call saw happen.
    struct Events {
        bool started = false;  // the first samples of the current clip went out
        bool finished = false; // the last samples of the current clip went out
    };

    ClipMixer() = default;
    // `fadeFrames` is the length of every fade: a switch's and each end of a clip.
    ClipMixer(int channels, std::size_t fadeFrames);

    // Makes `samples` (interleaved frames, each in [-1, 1]) the current clip, identified by `id`.
    // A clip that has already sounded fades out; one that has not is dropped unheard. Returns the
    // buffer let go, for the caller to free outside the audio lock.
    std::vector<float> start(std::vector<float> samples, std::uint64_t id);

    // Writes `frames` frames of output.
    Events mix(float* out, std::size_t frames);

    // The id of the most recent clip that has played to its end; 0 before any has.
    std::uint64_t finishedId() const { return finishedId_; }

private:
    struct Voice {
        std::vector<float> samples;
        std::size_t position = 0; // in samples, not frames
        bool done() const { return position >= samples.size(); }
    };

    // The gain of a clip's frame from its own rise and fall alone.
    double edgeGain(const Voice& voice, std::size_t frame) const;

    std::size_t channels_ = 1;
    std::size_t fadeFrames_ = 1;
    Voice current_;
    std::uint64_t currentId_ = 0;
    std::uint64_t finishedId_ = 0;
    Voice fading_;
    std::size_t fadeElapsed_ = 0; // frames of the fade already played
};

} // namespace lember
