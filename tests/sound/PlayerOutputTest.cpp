// The player on SDL's disk driver, which writes everything handed to the device to a file: what
// a listener would have heard is read back from that file, sample by sample.

#include "AlertSound.h"
#include "SdlSoundPlayer.h"
#include "SoundCues.h"
#include "TempFolder.h"
#include "WaveFixtures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace lember {
namespace {

constexpr int kRate = 44100;
// The disk driver honours the wanted format, so the output is 44.1 kHz stereo float.
constexpr OutputFormat kDiskFormat{kRate, 2};
constexpr std::size_t kFadeFrames = kRate * 5 / 1000;

void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

void ClearEnvironment(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

bool Near(float a, float b) {
    return std::abs(a - b) < 1e-6f;
}

// Index of the first sample from `from` on that satisfies `test`, or the size when none does.
template <typename Test>
std::size_t FindFrom(const std::vector<float>& samples, std::size_t from, Test test) {
    const auto at =
        std::find_if(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(), test);
    return static_cast<std::size_t>(at - samples.begin());
}

std::size_t CountOf(const std::vector<float>& samples, float value) {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [&](float v) { return Near(v, value); }));
}

class PlayerOutput : public testing::Test {
protected:
    TempFolder root_;
    std::filesystem::path work_ = root_.Make("work");
    std::filesystem::path share_ = root_.Make("share");
    std::filesystem::path outputFile_ = root_.Path() / "output.raw";
    std::unique_ptr<SdlSoundPlayer> player_;

    void SetUp() override {
        SetEnvironment("SDL_AUDIODRIVER", "disk");
        SetEnvironment("SDL_DISKAUDIOFILE", outputFile_.string());
        ClearEnvironment("SDL_DISKAUDIODELAY"); // in real time, one buffer's length per buffer
    }

    void OpenPlayer() {
        player_ = std::make_unique<SdlSoundPlayer>(SoundFolders{{work_, share_}});
        const SdlSoundPlayer::Output& device = player_->Device();
        ASSERT_EQ(device.Driver, "disk");
        ASSERT_EQ(device.SampleRate, kDiskFormat.SampleRate);
        ASSERT_EQ(device.Channels, kDiskFormat.Channels);
    }

    // Waits, without a time limit of its own, until `count` clips have played to their end.
    void WaitUntilFinished(std::uint64_t count) const {
        while (player_->PlaybackProgress().ClipsFinished < count) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Closes the device and returns the left channel of all it was given, checking that the
    // right channel carries the same.
    std::vector<float> CloseAndListen() {
        player_.reset();
        std::ifstream in(outputFile_, std::ios::binary);
        std::vector<float> stereo;
        float sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
            stereo.push_back(sample);
        }
        std::vector<float> left;
        for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
            left.push_back(stereo[i]);
            EXPECT_EQ(stereo[i], stereo[i + 1]) << "frame " << i / 2;
        }
        return left;
    }

    // The alert, sample for sample, begins at the first sound in the output and nothing else
    // sounds until `end`.
    static void ExpectOnlyTheAlert(const std::vector<float>& left, std::size_t end) {
        const std::vector<float> alert = SynthesiseAlert(kDiskFormat);
        const std::size_t frames = alert.size() / 2;
        const std::size_t first = FindFrom(left, 0, [](float v) { return v != 0.0f; });
        ASSERT_GT(first, 0u) << "nothing was heard";
        const std::size_t start = first - 1; // the alert's own first sample is silent
        ASSERT_LE(start + frames, std::min(end, left.size()));
        for (std::size_t f = 0; f < frames; ++f) {
            ASSERT_EQ(left[start + f], alert[2 * f]) << "alert frame " << f;
        }
        for (std::size_t i = start + frames; i < std::min(end, left.size()); ++i) {
            ASSERT_EQ(left[i], 0.0f) << "after the alert, frame " << i;
        }
    }
};

TEST_F(PlayerOutput, TwoAsynchronousRequestsInARowLeaveOnlyTheSecondAudible) {
    TempFolder::Write(work_ / "1z1.wav", fixtures::ConstantWave(0.5, 0.4));
    TempFolder::Write(work_ / "1z2.wav", fixtures::ConstantWave(0.25, 0.3));
    OpenPlayer();
    player_->Play("1z1.wav", PlayMode::Asynchronous);
    player_->Play("1z2.wav", PlayMode::Asynchronous);
    WaitUntilFinished(1);
    const std::vector<float> left = CloseAndListen();

    // The first can have sounded only if the device took a buffer between the two requests, and
    // then for no more than that buffer and the fade.
    const std::size_t firstHeard = CountOf(left, 0.5f);
    EXPECT_LE(firstHeard, 1024u + kFadeFrames);
    const std::size_t second = CountOf(left, 0.25f);
    EXPECT_LE(second, Frames(0.3));
    EXPECT_GE(second, Frames(0.3) - kFadeFrames);

    // From the moment the second plays alone, it is all there is, to its end, then silence.
    const std::size_t alone = FindFrom(left, 0, [](float v) { return Near(v, 0.25f); });
    ASSERT_LT(alone, left.size());
    const std::size_t end = FindFrom(left, alone, [](float v) { return !Near(v, 0.25f); });
    EXPECT_EQ(end - alone, second);
    EXPECT_TRUE(std::all_of(left.begin() + static_cast<std::ptrdiff_t>(end), left.end(),
                            [](float v) { return v == 0.0f; }));
}

TEST_F(PlayerOutput, TheSynchronousRequestReturnsWhenItsClipHasPlayedToTheEnd) {
    // At half the device's rate, so the clip goes through the resampler as well.
    TempFolder::Write(work_ / "1Error.wav", fixtures::ConstantWave(0.25, 0.3, 22050));
    TempFolder::Write(work_ / "1z5.wav", fixtures::ConstantWave(-0.5, 0.05));
    OpenPlayer();
    player_->Play("1Error.wav", PlayMode::Synchronous);
    player_->Play("1z5.wav", PlayMode::Asynchronous);
    WaitUntilFinished(2);
    const std::vector<float> left = CloseAndListen();

    const std::size_t marker = FindFrom(left, 0, [](float v) { return Near(v, -0.5f); });
    ASSERT_LT(marker, left.size()) << "the request after the synchronous one was not heard";
    EXPECT_EQ(CountOf(left, -0.5f), Frames(0.05));

    // Everything before the next request is the synchronous clip: its whole length, then at
    // most a little silence while the call returned.
    const auto audible = [](float v) { return std::abs(v) > 0.01f; };
    const std::size_t clipStart = FindFrom(left, 0, audible);
    std::size_t clipEnd = clipStart;
    for (std::size_t i = clipStart; i < marker; ++i) {
        if (audible(left[i])) {
            clipEnd = i + 1;
        }
    }
    EXPECT_NEAR(static_cast<double>(clipEnd - clipStart), static_cast<double>(Frames(0.3)),
                Frames(0.3) * 0.02);
    EXPECT_LT(marker - clipEnd, Frames(0.25));
    EXPECT_NEAR(left[(clipStart + clipEnd) / 2], 0.25f, 0.01f);
}

TEST_F(PlayerOutput, AMissingFilePlaysTheAlertInTheModeOfTheRequest) {
    TempFolder::Write(work_ / "1z5.wav", fixtures::ConstantWave(-0.5, 0.05));
    OpenPlayer();
    player_->Play("1Error.wav", PlayMode::Synchronous);
    player_->Play("1z5.wav", PlayMode::Asynchronous);
    WaitUntilFinished(2);
    const std::vector<float> left = CloseAndListen();

    const std::size_t marker = FindFrom(left, 0, [](float v) { return Near(v, -0.5f); });
    ASSERT_LT(marker, left.size());
    ExpectOnlyTheAlert(left, marker);
}

TEST_F(PlayerOutput, ANumberOutsideTheAlphabetLeavesThePlayingSoundAlone) {
    TempFolder::Write(share_ / "1z1.wav", fixtures::ConstantWave(0.5, 0.3));
    OpenPlayer();
    FileSoundCues cues(*player_);
    cues.PlayLetterSound(1);
    for (const LetterNumber outside : {0, 61, -1}) {
        cues.PlayLetterSound(outside);
    }
    WaitUntilFinished(1);
    const std::vector<float> left = CloseAndListen();
    EXPECT_EQ(CountOf(left, 0.5f), Frames(0.3));
}

TEST_F(PlayerOutput, TheSynchronousWaitEndsEvenWhenTheDeviceStalls) {
    // The disk driver now takes two seconds over each buffer: the clip cannot finish for seconds,
    // and the call must give up long before that.
    SetEnvironment("SDL_DISKAUDIODELAY", "2000");
    TempFolder::Write(work_ / "1Error.wav", fixtures::ConstantWave(0.5, 0.1));
    OpenPlayer();
    player_->Play("1Error.wav", PlayMode::Synchronous);
    EXPECT_EQ(player_->PlaybackProgress().ClipsFinished, 0u);
}

class MalformedFileOutput : public PlayerOutput,
                            public testing::WithParamInterface<fixtures::NamedWave> {};

TEST_P(MalformedFileOutput, PlaysTheAlertAsAMissingFileWould) {
    TempFolder::Write(work_ / "1z3.wav", GetParam().Contents);
    // A good file of the same name in the sound folder is not used in its place.
    TempFolder::Write(share_ / "1z3.wav", fixtures::ConstantWave(0.5, 0.1));
    OpenPlayer();
    player_->Play("1z3.wav", PlayMode::Synchronous);
    const std::vector<float> left = CloseAndListen();
    ExpectOnlyTheAlert(left, left.size());
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedFileOutput, testing::ValuesIn(fixtures::MalformedWaves()),
                         [](const auto& info) { return info.param.Name; });

TEST(PlayerWithoutDevice, FallsBackToSilentPlaybackWithTheSameTiming) {
    TempFolder root;
    TempFolder::Write(root.Path() / "1z4.wav", fixtures::ConstantWave(0.5, 0.1));
    SetEnvironment("SDL_AUDIODRIVER", "no-such-driver");
    {
        SdlSoundPlayer player(SoundFolders{{root.Path()}});
        EXPECT_EQ(player.Device().Driver, "dummy");
        EXPECT_GT(player.Device().SampleRate, 0);
        player.Play("1z4.wav", PlayMode::Synchronous);
        player.Play("1Error.wav", PlayMode::Synchronous); // missing: the alert, silently
        player.Play("1z4.wav", PlayMode::Asynchronous);
        const SdlSoundPlayer::Progress progress = player.PlaybackProgress();
        // The silent device still plays each clip through, so waits last as long as with sound.
        EXPECT_GE(progress.ClipsFinished, 2u);
    }
    // The fallback leaves no trace: the next player gets the driver asked for.
    SetEnvironment("SDL_AUDIODRIVER", "disk");
    SetEnvironment("SDL_DISKAUDIOFILE", (root.Path() / "output.raw").string());
    SdlSoundPlayer next(SoundFolders{{root.Path()}});
    EXPECT_EQ(next.Device().Driver, "disk");
}

#ifndef _WIN32
TEST(PlayerSignals, LeavesInterruptAndTerminateToTheProgram) {
    SdlSoundPlayer player(SoundFolders{});
    ASSERT_FALSE(player.Device().Driver.empty());
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}
#endif

} // namespace
} // namespace lember
