#pragma once

// The output device on Windows's waveOut service: the system's default output through the wave
// mapper, which takes 16-bit stereo at 44.1 kHz on every version of Windows and converts it to
// what the hardware plays. A thread of the device's own keeps a few short buffers queued, filling
// each one again as the service hands it back, so a request is heard within a few hundredths of
// a second. No output device (no sound card, or the service refusing the format) opens nothing.
//
// waveOut rather than WASAPI: it needs no COM apartment on the player's thread, it takes the
// program's own fixed format and converts it itself in every version of Windows, and it works
// alike in Wine, where the tests run it on a real output.

#include "sound/OutputDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace lember {

class WaveOutDevice final : public OutputDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr std::size_t kBufferFrames = 512;
    static constexpr std::size_t kBufferCount = 4;

    WaveOutDevice();
    ~WaveOutDevice() override;
    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    std::optional<Description> open(Render render) override;
    void close() override;
    Outcome<std::vector<float>, std::string> convert(const WaveClip& clip) override;

private:
    struct Service; // the service's handles, kept out of this header
    void feed();

    Render render_;
    std::unique_ptr<Service> service_;
    std::atomic<bool> running_ = false;
    std::thread feeder_;
};

} // namespace lember
