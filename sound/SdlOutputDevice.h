#pragma once

// The output device on SDL's audio subsystem: the system's default device, or SDL's silent driver
// when none opens, with a small buffer so that a request is heard within a few hundredths of a
// second. Clips are converted with SDL's own converter. The audio library's own diagnostics are
// kept off standard error.

#include "sound/OutputDevice.h"

#include <cstdint>

namespace lember {

class SdlOutputDevice final : public OutputDevice {
public:
    SdlOutputDevice() = default;
    ~SdlOutputDevice() override;
    SdlOutputDevice(const SdlOutputDevice&) = delete;
    SdlOutputDevice& operator=(const SdlOutputDevice&) = delete;

    std::optional<Description> open(Render render) override;
    void close() override;
    bool lost() override;
    Outcome<std::vector<float>, std::string> convert(const WaveClip& clip) override;
    void leaveThread() override;

private:
    bool openWithDriver(const char* driver);
    // SDL's callback for each buffer: `length` bytes of float samples.
    void fill(std::uint8_t* stream, int length);

    Render render_;
    Description description_;
    std::uint32_t deviceId_ = 0; // SDL's number for the open device; 0 for none
    bool audioInitialised_ = false;
};

} // namespace lember
