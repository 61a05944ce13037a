/*
 * Tests TakeRecorder against FakeMicrophone. The fake's own thread feeds a known ramp through the
 * capture callback that the recorder passes to open. The recorder owns the device, so a shared
 * DeviceLog outlives it and records opens, closes, the microphone asked for and any callback made
 * after close. The tests cover starting and its refusal sentences, frame-exact capture with
 * metering, the automatic stop at kTakeCapSeconds, an empty take, a second start, and the
 * destructor letting the microphone go. eventually() waits on the device thread with a long
 * deadline, so a fault fails the test instead of hanging it.
 */
#include "sound/TakeRecorder.h"

#include "content/StudioTexts.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace lember {
namespace {

// What the fake microphone was asked, kept beyond the device, which the recorder owns.
struct DeviceLog {
    // Written by open on the recorder's thread and read only afterwards by the test.
    std::string openedMicrophone;
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<bool> closed{false};
    std::atomic<int> callsAfterClose{0};
};

// A microphone on a thread of its own that hands on a known signal in small buffers, the first
// of them before its open returns, as a real device may.
class FakeMicrophone final : public InputDevice {
public:
    struct Script {
        std::vector<std::string> microphones{"Built-in"};
        std::optional<std::string> refusal = std::nullopt; // open refuses with this
        int sampleRate = 8000;
        int channels = 2;
        // Zero means the thread ends at once, having given nothing; it still sets firstGiven_, so
        // open returns.
        std::size_t frames = 0; // how many it gives before it falls silent
        bool endless = false;   // gives frames until closed
    };

    FakeMicrophone(Script script, std::shared_ptr<DeviceLog> log)
        : script_(std::move(script)), log_(std::move(log)) {}
    ~FakeMicrophone() override { stopThread(); }
    FakeMicrophone(const FakeMicrophone&) = delete;
    FakeMicrophone& operator=(const FakeMicrophone&) = delete;

    std::vector<std::string> microphones() override { return script_.microphones; }

    Outcome<Description, std::string> open(const std::string& microphone,
                                           Capture capture) override {
        // Logged before the refusal check, so the cases whose open is refused can still check
        // which microphone was asked for.
        log_->openedMicrophone = microphone;
        ++log_->opens;
        if (script_.refusal) {
            return *script_.refusal;
        }
        // Reset on every open, so a second take after close starts a fresh thread.
        log_->closed = false;
        stopping_ = false;
        firstGiven_ = false;
        thread_ = std::thread([this, capture = std::move(capture)] {
            std::vector<float> buffer;
            std::size_t given = 0;
            bool first = true;
            while (!stopping_ && (script_.endless || given < script_.frames)) {
                // Each buffer is 160 frames; a finite script's last buffer holds only the
                // remainder. For example, 4000 frames make exactly 25 full buffers.
                const std::size_t frames = script_.endless
                                               ? kBufferFrames
                                               : std::min(kBufferFrames, script_.frames - given);
                buffer.clear();
                for (std::size_t f = 0; f < frames; ++f) {
                    for (int c = 0; c < script_.channels; ++c) {
                        // Samples are interleaved: each frame's channels lie side by side.
                        buffer.push_back(sampleAt(given + f, c));
                    }
                }
                if (first) {
                    firstGiven_ = true;
                    first = false;
                }
                capture(buffer.data(), OutputDevice::Frames{frames});
                if (log_->closed) {
                    ++log_->callsAfterClose;
                }
                given += frames;
                std::this_thread::yield();
            }
            firstGiven_ = true;
        });
        // The first buffer is on its way before open returns: the recorder must hold it back.
        while (!firstGiven_) {
            std::this_thread::yield();
        }
        // An empty name is reported as "Built-in".
        return Description{microphone.empty() ? "Built-in" : microphone, script_.sampleRate,
                           script_.channels};
    }

    void close() override {
        // Joins the thread before marking the device closed, so no capture call can still be
        // running when close returns.
        stopThread();
        log_->closed = true;
        ++log_->closes;
    }

    static float sampleAt(std::size_t frame, int channel) {
        // A ramp with a period of 200 frames, from -0.5 up to 0.495 on channel 0 and negated on
        // channel 1. For example, frame 0 gives -0.5, frame 100 gives 0 and frame 199 gives 0.495.
        return (static_cast<float>(frame % 200) - 100.0f) / 200.0f * (channel == 0 ? 1.0f : -1.0f);
    }

private:
    static constexpr std::size_t kBufferFrames = 160;

    // Also called by the destructor, so a device that is never closed still stops and joins its
    // thread.
    void stopThread() {
        stopping_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    Script script_;
    std::shared_ptr<DeviceLog> log_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> firstGiven_{false};
    std::thread thread_;
};

struct Rig {
    // Declared before recorder, so it exists when the device is built and is destroyed after the
    // recorder lets the device go.
    std::shared_ptr<DeviceLog> log = std::make_shared<DeviceLog>();
    TakeRecorder recorder;

    explicit Rig(FakeMicrophone::Script script)
        : recorder(std::make_unique<FakeMicrophone>(std::move(script), log)) {}
};

// Waits for a condition the device's thread brings about, with a deadline far beyond what it
// needs, so that a fault fails the test rather than hanging it.
template <typename Condition> bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(TakeRecorder, StartsOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::vector<std::string> microphones;
        std::optional<std::string> refusal;
        std::string chosen;
        std::optional<std::string> sentence; // nothing when the take starts
    };
    // The expected sentence is the studio's fixed text followed by the device's own reason.
    const std::string refused = std::string(kStudioTexts.microphoneRefused) + "device is busy";
    const std::vector<Case> cases{
        {"the default microphone", {"Built-in", "USB"}, std::nullopt, "", std::nullopt},
        {"a chosen microphone", {"Built-in", "USB"}, std::nullopt, "USB", std::nullopt},
        {"no microphone", {}, "no capture device", "", std::string(kStudioTexts.noMicrophone)},
        {"a refused open", {"Built-in"}, "device is busy", "Built-in", refused},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Rig rig({.microphones = test.microphones, .refusal = test.refusal, .frames = 0});
        EXPECT_EQ(rig.recorder.microphones(), test.microphones);
        rig.recorder.chooseMicrophone(test.chosen);
        EXPECT_EQ(rig.recorder.start(), test.sentence);
        // The microphone chosen is passed on to open unchanged, even when the list is empty.
        EXPECT_EQ(rig.log->openedMicrophone, test.chosen);
        EXPECT_EQ(rig.recorder.recording(), !test.sentence.has_value());
        const WaveClip clip = rig.recorder.stop();
        EXPECT_TRUE(clip.samples.empty());
        // A start that failed has nothing to close, so stop makes no close call.
        EXPECT_EQ(rig.log->closes, test.sentence ? 0 : 1);
    }
}

TEST(TakeRecorder, WithoutACaptureServiceThereIsNoMicrophone) {
    // A null device behaves as a machine with no microphone, without any call failing.
    TakeRecorder recorder(nullptr);
    EXPECT_TRUE(recorder.microphones().empty());
    EXPECT_EQ(recorder.start(), std::string(kStudioTexts.noMicrophone));
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(recorder.stop().samples.empty());
}

TEST(TakeRecorder, HandsOnEveryFrameAsCapturedWithTheTimesOfPressAndFirstFrame) {
    constexpr std::size_t kFrames = 4000;
    Rig rig({.sampleRate = 8000, .channels = 2, .frames = kFrames});
    ASSERT_EQ(rig.recorder.start(), std::nullopt);
    // Waits until every one of the 4000 frames has arrived on the device thread.
    ASSERT_TRUE(eventually([&] { return rig.recorder.framesCaptured() == kFrames; }));

    const TakeRecorder::Meter meter = rig.recorder.meter();
    // The peak is 0.5, from the ramp's low end at -0.5.
    EXPECT_NEAR(meter.peak, 0.5f, 0.01f);
    EXPECT_NEAR(meter.takePeak, 0.5f, 0.01f);
    // A ramp from -1/2 to 1/2 has the RMS of 1/(2√3).
    EXPECT_NEAR(meter.level, 0.2887f, 0.01f);
    // Ten frames of two channels give 20 interleaved samples, and starting at the frame count
    // gives none.
    const std::vector<float> tail = rig.recorder.samplesFrom(kFrames - 10);
    ASSERT_EQ(tail.size(), 20U);
    EXPECT_EQ(tail[0], FakeMicrophone::sampleAt(kFrames - 10, 0));
    EXPECT_TRUE(rig.recorder.samplesFrom(kFrames).empty());

    const WaveClip clip = rig.recorder.stop();
    EXPECT_FALSE(rig.recorder.recording());
    EXPECT_FALSE(rig.recorder.capReached());
    EXPECT_EQ(clip.sampleRate, 8000);
    EXPECT_EQ(clip.channels, 2);
    ASSERT_EQ(clip.frames(), kFrames);
    for (std::size_t f = 0; f < kFrames; ++f) {
        ASSERT_EQ(clip.samples[2 * f], FakeMicrophone::sampleAt(f, 0)) << f;
        ASSERT_EQ(clip.samples[2 * f + 1], FakeMicrophone::sampleAt(f, 1)) << f;
    }
    ASSERT_TRUE(rig.recorder.pressedAt() && rig.recorder.firstFrameAt());
    // The press is taken before open, so it cannot be later than the first frame.
    EXPECT_LE(*rig.recorder.pressedAt(), *rig.recorder.firstFrameAt());
    // The waveform of the take stays on show after it.
    EXPECT_EQ(rig.recorder.framesCaptured(), kFrames);
}

TEST(TakeRecorder, StopsCollectingByItselfAtTheCap) {
    constexpr int kRate = 8000;
    // The number of frames at which the recorder stops by itself: kTakeCapSeconds at 8000 Hz.
    const auto capFrames = static_cast<std::size_t>(kTakeCapSeconds * kRate);
    Rig rig({.sampleRate = kRate, .channels = 1, .endless = true});
    ASSERT_EQ(rig.recorder.start(), std::nullopt);
    // recording() turns false without any stop call once the cap is reached.
    ASSERT_TRUE(eventually([&] { return !rig.recorder.recording(); }));
    EXPECT_TRUE(rig.recorder.capReached());
    const WaveClip clip = rig.recorder.stop();
    EXPECT_EQ(clip.frames(), capFrames);
    EXPECT_EQ(clip.samples.back(), FakeMicrophone::sampleAt(capFrames - 1, 0));
    // The cap and the later stop together close the device exactly once.
    EXPECT_EQ(rig.log->closes, 1);
    // Longer than processTake lets pass without a warning, and still short enough to play.
    const ProcessedTake processed = processTake(clip);
    EXPECT_NE(std::find(processed.warnings.begin(), processed.warnings.end(), TakeWarning::TooLong),
              processed.warnings.end());

    // The next take starts afresh.
    ASSERT_EQ(rig.recorder.start(), std::nullopt);
    EXPECT_FALSE(rig.recorder.capReached());
    // After the new start, the count has been reset from the cap, though the endless device is
    // already adding frames.
    EXPECT_LT(rig.recorder.framesCaptured(), capFrames);
}

TEST(TakeRecorder, AStopBeforeAnyFrameGivesAnEmptyTake) {
    Rig rig({.sampleRate = 44100, .channels = 1, .frames = 0});
    ASSERT_EQ(rig.recorder.start(), std::nullopt);
    const WaveClip clip = rig.recorder.stop();
    EXPECT_TRUE(clip.samples.empty());
    // The rate comes from the device's description even when no frame arrived.
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_FALSE(rig.recorder.firstFrameAt());
    EXPECT_EQ(rig.recorder.meter().level, 0.0f);
}

TEST(TakeRecorder, ASecondStartWhileATakeRunsIsRefused) {
    Rig rig({.endless = true});
    ASSERT_EQ(rig.recorder.start(), std::nullopt);
    EXPECT_EQ(rig.recorder.start(), std::string(kStudioTexts.alreadyRecording));
    EXPECT_TRUE(rig.recorder.recording());
    // The refused second start does not open the device again.
    EXPECT_EQ(rig.log->opens, 1);
}

TEST(TakeRecorder, ClosingDuringATakeLetsTheMicrophoneGoAndNoFrameComesAfter) {
    // Kept outside the recorder's scope, so its counts can be read after the recorder is
    // destroyed.
    auto log = std::make_shared<DeviceLog>();
    {
        TakeRecorder recorder(
            std::make_unique<FakeMicrophone>(FakeMicrophone::Script{.endless = true}, log));
        ASSERT_EQ(recorder.start(), std::nullopt);
        ASSERT_TRUE(eventually([&] { return recorder.framesCaptured() > 1000; }));
    }
    // Destroying the recorder mid-take closes the device once, and no capture call follows.
    EXPECT_EQ(log->closes, 1);
    EXPECT_EQ(log->callsAfterClose, 0);
}

} // namespace
} // namespace lember
