#pragma once

// The studio's microphone, without the window: it owns an input device, lists the microphones and
// remembers the one chosen, records one take at a time and hands it on as it was captured
// (processTake makes it mono and levels it), and keeps it on show until the next take starts. While
// a take runs, the window reads the live level for its meter and the frames so far for its
// waveform; the device's thread adds to them at the same time. A take that runs on stops collecting
// by itself at kTakeCapSeconds, far beyond the length processTake warns about, so that the warning
// is still what the person sees.
//
// The device may start calling its capture function before its open returns: the recorder holds
// those calls back until it knows the format they come in. It never closes the device from inside
// a capture call.

#include "sound/InputDevice.h"
#include "sound/TakeProcessing.h"
#include "sound/VoiceShelf.h"
#include "sound/WaveFile.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lember {

// The longest take the recorder collects. Kept within what the player plays, so that a take that
// reached it can still be heard back with its warning.
inline constexpr double kTakeCapSeconds = 15.0;
static_assert(kTakeCapSeconds >= 3 * kLongestTakeSeconds && kTakeCapSeconds <= kMaxClipSeconds);

class TakeRecorder {
public:
    using Clock = std::chrono::steady_clock;

    // What a meter shows, as fractions of full scale.
    struct Meter {
        float level = 0;    // the RMS of the last kMeterSeconds
        float peak = 0;     // the largest sample of the last kMeterSeconds
        float takePeak = 0; // the largest sample of the whole take so far
    };
    static constexpr double kMeterSeconds = 0.05;

    // A null device stands for a system with no capture service: there is no microphone.
    explicit TakeRecorder(std::unique_ptr<InputDevice> device);
    // Stops a take that still runs.
    ~TakeRecorder();
    TakeRecorder(const TakeRecorder&) = delete;
    TakeRecorder& operator=(const TakeRecorder&) = delete;

    // The microphones the system lists, the default first; empty when there are none.
    std::vector<std::string> microphones();
    // The microphone the next take comes from; empty for the system's default.
    void chooseMicrophone(std::string name);
    const std::string& chosenMicrophone() const { return chosen_; }

    // Starts a take from the chosen microphone, dropping the last one. Refused, with the sentence
    // the window shows, when there is no microphone or the system will not open it; refused as
    // well while a take runs.
    Failure start();
    // Whether frames are being collected: from a start that succeeded until stop, or until the
    // take reached kTakeCapSeconds.
    bool recording() const;
    // Whether the take ended because it reached kTakeCapSeconds.
    bool capReached() const;
    // Lets the microphone go and hands on the take as captured: in the device's rate and
    // channels, empty when no frame came. Also after the cap was reached; an empty clip when no
    // take was started.
    WaveClip stop();

    // The format of the take being recorded or last recorded; zeros before the first.
    const InputDevice::Description& format() const { return format_; }
    std::size_t framesCaptured() const;
    // The samples from frame `firstFrame` on, interleaved as captured: a window that draws the
    // take as it grows asks only for what is new since it last looked.
    std::vector<float> samplesFrom(std::size_t firstFrame) const;
    Meter meter() const;

    // When start was called, and when the first frame of that take arrived: the delay between
    // them is what the person waits for the microphone.
    std::optional<Clock::time_point> pressedAt() const;
    std::optional<Clock::time_point> firstFrameAt() const;

private:
    void collect(const float* in, std::size_t frames);
    void closeDevice();

    std::unique_ptr<InputDevice> device_;
    std::string chosen_;
    bool open_ = false; // only touched by the caller's thread

    // Everything below is shared with the device's thread.
    mutable std::mutex lock_;
    InputDevice::Description format_;
    std::vector<float> samples_;
    std::size_t capFrames_ = 0;
    bool collecting_ = false;
    bool capReached_ = false;
    float takePeak_ = 0;
    std::optional<Clock::time_point> pressedAt_;
    std::optional<Clock::time_point> firstFrameAt_;
};

} // namespace lember
