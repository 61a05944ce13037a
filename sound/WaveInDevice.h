#pragma once

// The microphone on Windows's waveIn service: 16-bit mono at 44.1 kHz, which every version of
// Windows converts to from what the hardware records. A thread of the device's own keeps short
// buffers queued and hands each one, as the service fills it, to the capture function, so that the
// first samples arrive a buffer's length after the open. winmm is loaded with the first question
// asked, as the output device loads it (see WaveOutDevice.cpp). The microphone opened stays open
// between takes, stopped, so that the next take of the same one starts without the service's own
// opening, which can take a tenth of a second and more.

#include "sound/InputDevice.h"

#include <atomic>
#include <memory>
#include <thread>

namespace lember {

struct WaveIn; // the service's procedures

class WaveInDevice final : public InputDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr std::size_t kBufferFrames = 441; // 10 ms
    static constexpr std::size_t kBufferCount = 8;

    WaveInDevice();
    ~WaveInDevice() override;
    WaveInDevice(const WaveInDevice&) = delete;
    WaveInDevice& operator=(const WaveInDevice&) = delete;

    std::vector<std::string> microphones() override;
    Outcome<Description, std::string> open(const std::string& microphone, Capture capture) override;
    void close() override;

private:
    struct Service; // the service's handles, kept out of this header
    static Outcome<std::unique_ptr<Service>, std::string>
    openService(const WaveIn& waveIn, unsigned id, const std::string& name);
    void collect();

    Capture capture_;
    std::unique_ptr<Service> service_;
    std::atomic<bool> running_ = false;
    std::thread collector_;
};

} // namespace lember
