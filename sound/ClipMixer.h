#pragma once

// What the audio callback plays: the current clip from where it has got to and, for a few
// milliseconds after a switch, the clip it replaced fading out, so that cutting a sound off does
// not click. Plain single-threaded logic; the player guards it with its lock.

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
    ClipMixer(int channels, std::size_t fadeFrames);

    // Makes `samples` (interleaved frames) the current clip, identified by `id`. A clip that has
    // already sounded fades out; one that has not is dropped unheard. Returns the buffer let go,
    // for the caller to free outside the audio lock.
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

    std::size_t channels_ = 1;
    std::size_t fadeFrames_ = 1;
    Voice current_;
    std::uint64_t currentId_ = 0;
    std::uint64_t finishedId_ = 0;
    Voice fading_;
    std::size_t fadeElapsed_ = 0; // frames of the fade already played
};

} // namespace lember
