#pragma once

// The microphone on SDL's audio subsystem: SDL's capture devices, listed by SDL's names, opened in
// mono 32-bit float at the device's own rate with a small buffer, so that a take begins within a
// few hundredths of a second of the press. SDL's audio is started at the first listing or open
// and kept until the device goes, so that a take after the first does not wait for the sound
// service again. SDL's silent driver, which records silence, counts as
// no microphone.

#include "sound/InputDevice.h"

#include <cstdint>

namespace lember {

class SdlInputDevice final : public InputDevice {
public:
    SdlInputDevice() = default;
    ~SdlInputDevice() override;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    std::vector<std::string> microphones() override;
    Outcome<Description, std::string> open(const std::string& microphone, Capture capture) override;
    void close() override;

private:
    // Starts SDL's audio once for this device; under the lock.
    bool startAudio();
    // SDL's callback for each buffer: `length` bytes of float samples.
    void deliver(const std::uint8_t* stream, int length);

    Capture capture_;
    Description description_;
    std::uint32_t deviceId_ = 0; // SDL's number for the open device; 0 for none
    bool audioStarted_ = false;
};

} // namespace lember
