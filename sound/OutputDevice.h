#pragma once

// Where the player's sound goes: the one thing a platform's sound service has to provide. The
// player opens, uses and closes it only on its own thread, and leaves that thread behind, blocked,
// when the device stops answering, so a device may block in any call without holding the program.

#include "sound/Outcome.h"
#include "sound/OutputFormat.h"
#include "sound/WaveFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lember {

class OutputDevice {
public:
    struct Description {
        std::string driver; // the service's own name for it; "dummy" for a silent one
        int sampleRate = 0;
        int channels = 0;
        int bufferFrames = 0;
    };
    // A number of frames: a frame is one sample for each of the device's channels.
    enum class Frames : std::size_t {};
    // Writes `frames` interleaved frames of output to `out`, which holds frames × channels
    // samples, all silent when it is called. Counted in its own type, so that a count of samples
    // does not compile where frames are meant.
    using Render = std::function<void(float* out, Frames frames)>;

    virtual ~OutputDevice() = default;

    // Opens the device, which from then on calls render from a thread of its own for every buffer
    // until close. Nothing when no device could be opened.
    virtual std::optional<Description> open(Render render) = 0;
    // Stops calling render and lets the device go. Only after an open that succeeded.
    virtual void close() = 0;
    // True once the open device has stopped playing for good (its sound server went away, its card
    // was unplugged): the player then closes it and opens one anew.
    virtual bool lost() { return false; }
    // A decoded clip in the opened device's format, or why it cannot be.
    virtual Outcome<std::vector<float>, std::string> convert(const WaveClip& clip) = 0;
    // Called last on the player's thread, to free what the service keeps for that thread.
    virtual void leaveThread() {}
};

} // namespace lember
