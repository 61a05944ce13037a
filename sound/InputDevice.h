#pragma once

// Where the studio's takes come from: the one thing a platform's capture service has to provide.
// A device lists the microphones the system offers, opens one of them and hands its samples, as
// they arrive, to a function called from a thread of its own, until it is closed. It is the
// microphone's counterpart of OutputDevice, and is made by the same sound module.

#include "sound/Outcome.h"
#include "sound/OutputDevice.h"

#include <functional>
#include <string>
#include <vector>

namespace lember {

class InputDevice {
public:
    struct Description {
        std::string microphone; // the system's name for the one opened
        int sampleRate = 0;
        int channels = 0;
    };
    // Receives `frames` interleaved frames of the opened format in `in`, from the device's own
    // thread, for every buffer until close.
    using Capture = std::function<void(const float* in, OutputDevice::Frames frames)>;

    virtual ~InputDevice() = default;

    // The microphones the system lists by name, the default first where the system says which it
    // is; empty when there are none.
    virtual std::vector<std::string> microphones() = 0;
    // Opens the named microphone, or the system's default for an empty name, and starts calling
    // capture. A microphone that is missing or refused gives one sentence that says so.
    virtual Outcome<Description, std::string> open(const std::string& microphone,
                                                   Capture capture) = 0;
    // Stops calling capture and lets the microphone go; once it returns, capture is not called
    // again. Only after an open that succeeded.
    virtual void close() = 0;
};

// The name under which a sound module exports its microphone maker (an InputDeviceMaker).
inline constexpr const char* kInputDeviceMaker = "lemberMakeInputDeviceV1";

// Makes a new device, owned by the caller; null when it cannot.
using InputDeviceMaker = InputDevice* (*)();

} // namespace lember
