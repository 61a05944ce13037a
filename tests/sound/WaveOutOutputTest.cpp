// The player on Windows's waveOut device, run under Wine with Wine's ALSA driver writing all it is
// given to a file (ALSA's file plugin in front of its null device): what a listener would have
// heard is read back from that file. The test run sets the capture up and names the file in
// LEMBER_CAPTURE_FILE; without it, every output is refused, and the player has no device.

#include "sound/AlertSound.h"
#include "sound/WaveOutDevice.h"
#include "sound/WaveOutSoundPlayer.h"
#include "tests/sound/TempFolder.h"
#include "tests/support/wave/WaveFixtures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace lember {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = WaveOutDevice::kSampleRate;
constexpr std::size_t kFadeFrames = kRate * 5 / 1000;
// The device takes 16-bit samples: a level comes back to within one step of it.
constexpr float kStep = 1.0f / 32767.0f;

std::size_t frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// How many samples lie within a step of `level`.
std::size_t countOf(const std::vector<float>& samples, float level) {
    return static_cast<std::size_t>(std::count_if(samples.begin(), samples.end(), [&](float v) {
        return std::abs(v - level) <= 1.5f * kStep;
    }));
}

// Every `stride`th sample as the device takes it, in 16 bits, leaving out the silent ones: Wine's
// null output takes samples faster than real time, and Wine pads every period it finds the output
// starved in with silence.
std::vector<float> sounding(const std::vector<float>& samples, std::size_t stride) {
    std::vector<float> out;
    for (std::size_t i = 0; i < samples.size(); i += stride) {
        const float pcm = std::round(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f) / 32767.0f;
        if (pcm != 0.0f) {
            out.push_back(pcm);
        }
    }
    return out;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class WaveOutOutput : public testing::Test {
protected:
    TempFolder root_;
    std::filesystem::path work_ = root_.make("work");
    std::filesystem::path capture_;
    std::unique_ptr<WaveOutSoundPlayer> player_;

    void SetUp() override {
        const char* capture = std::getenv("LEMBER_CAPTURE_FILE");
        ASSERT_NE(capture, nullptr) << "LEMBER_CAPTURE_FILE names no capture file";
        capture_ = capture;
        std::error_code ignored;
        std::filesystem::remove(capture_, ignored);
    }

    void openPlayer() {
        player_ =
            std::make_unique<WaveOutSoundPlayer>(SoundFolders{{work_}}, [](const std::string&) {});
        ASSERT_EQ(player_->device().driver, "waveout");
    }

    void waitUntilFinished(std::uint64_t count) const {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (player_->playbackProgress().clipsFinished < count) {
            if (Clock::now() > deadline) {
                ADD_FAILURE() << "fewer than " << count << " clips played to their end";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Closes the device and returns the left channel of all the output was given, checking
    // that the right channel carries the same.
    std::vector<float> closeAndListen() {
        // What the device has queued plays out before it closes, which drops the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        player_.reset();
        // The output lets the file go when the device has closed; the player may leave that to
        // its thread, so the file is read once it has stopped growing.
        std::uintmax_t size = 0;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::error_code error;
            const std::uintmax_t now = std::filesystem::file_size(capture_, error);
            if (!error && now > 0 && now == size) {
                break;
            }
            size = error ? 0 : now;
        }
        std::ifstream in(capture_, std::ios::binary);
        std::vector<float> left;
        std::int16_t frame[2] = {};
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            left.push_back(static_cast<float>(frame[0]) / 32767.0f);
            EXPECT_EQ(frame[0], frame[1]) << "frame " << left.size() - 1;
        }
        return left;
    }
};

TEST_F(WaveOutOutput, TwoAsynchronousRequestsInARowLeaveOnlyTheSecondAudible) {
    TempFolder::write(work_ / "1z1.wav", fixtures::constantWave(0.5, 0.4));
    TempFolder::write(work_ / "1z2.wav", fixtures::constantWave(-0.25, 0.3, 22050));
    openPlayer();
    player_->play("1z1.wav", PlayMode::Asynchronous);
    player_->play("1z2.wav", PlayMode::Asynchronous);
    waitUntilFinished(1);
    const std::vector<float> left = closeAndListen();

    // The first can have sounded only for the buffers the device took between the two requests.
    EXPECT_LE(countOf(left, 0.5f), WaveOutDevice::kBufferFrames * WaveOutDevice::kBufferCount);
    // The second, resampled from 22.05 kHz, whole: all but its rise and fall at its level.
    EXPECT_EQ(countOf(left, -0.25f), frames(0.3) - 2 * (kFadeFrames - 1));
    const std::size_t last = static_cast<std::size_t>(
        std::find_if(left.rbegin(), left.rend(), [](float v) { return v != 0.0f; }).base() -
        left.begin());
    EXPECT_GT(last, 0u);
    EXPECT_LT(left[last - 1], 0.0f) << "something else sounded after the second";
}

TEST_F(WaveOutOutput, AMissingOrRefusedFilePlaysTheAlert) {
    TempFolder::write(work_ / "1z3.wav", fixtures::malformedWaves().front().contents);
    const std::vector<float> alert = synthesiseAlert({kRate, 2});
    const std::vector<float> middle = sounding(
        std::vector<float>(alert.begin() + static_cast<std::ptrdiff_t>(alert.size() / 4),
                           alert.begin() + static_cast<std::ptrdiff_t>(alert.size() * 3 / 4)),
        2);
    for (const char* name : {"1z2.wav", "1z3.wav"}) {
        SCOPED_TRACE(name);
        std::error_code ignored;
        std::filesystem::remove(capture_, ignored);
        openPlayer();
        player_->play(name, PlayMode::Synchronous);
        const std::vector<float> heard = sounding(closeAndListen(), 1);

        // The middle half of the alert, sample for sample as the device takes it.
        EXPECT_NE(std::search(heard.begin(), heard.end(), middle.begin(), middle.end()),
                  heard.end());
    }
}

// With every output refused (no sound card), the player has no device, and a synchronous request
// still lasts as long as its sound would.
TEST(WaveOutWithoutDevice, FallsBackToSilenceWithTheSameTiming) {
    TempFolder root;
    TempFolder::write(root.path() / "1z4.wav", fixtures::constantWave(0.5, 0.3));
    WaveOutSoundPlayer player(SoundFolders{{root.path()}}, [](const std::string&) {});
    EXPECT_EQ(player.device().driver, "");
    const Clock::time_point asked = Clock::now();
    player.play("1z4.wav", PlayMode::Synchronous);
    const double waited = secondsSince(asked);
    EXPECT_GT(waited, 0.3 - 0.01);
    EXPECT_LT(waited, 0.9);
    const Clock::time_point again = Clock::now();
    player.play("1z4.wav", PlayMode::Asynchronous);
    player.play("1Error.wav", PlayMode::Synchronous); // missing: as long as the alert
    EXPECT_GT(secondsSince(again), 0.1);
    EXPECT_LT(secondsSince(again), 0.9);
}

// The multimedia library (and the audio compression manager and COM, which it brings) stays
// unloaded until a device is opened: making the device, as the program does before its window,
// loads nothing, and opening it loads the library whether or not an output is found. ctest runs
// this test in a program of its own, which starts with none of them loaded.
TEST(WaveOutStartUp, LoadsTheMultimediaLibraryWithTheFirstOpening) {
    const auto loaded = [](const wchar_t* library) { return GetModuleHandleW(library) != nullptr; };
    ASSERT_FALSE(loaded(L"winmm.dll")) << "winmm was loaded before the test began";
    WaveOutDevice device;
    EXPECT_FALSE(loaded(L"winmm.dll"));
    EXPECT_FALSE(loaded(L"ole32.dll"));
    device.open([](float*, OutputDevice::Frames) {});
    EXPECT_TRUE(loaded(L"winmm.dll"));
    device.close();
}

} // namespace
} // namespace lember
