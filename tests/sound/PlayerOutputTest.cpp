// The player on SDL's disk driver, which writes everything handed to the device to a file: what
// a listener would have heard is read back from that file, sample by sample.

#include "sound/AlertSound.h"
#include "sound/ClipConversion.h"
#include "sound/SdlSoundPlayer.h"
#include "tests/sound/TempFolder.h"
#include "tests/support/wave/WaveFixtures.h"
#include "trainer/SoundCues.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lember {
namespace {

constexpr int kRate = 44100;
// The disk driver honours the wanted format, so the output is 44.1 kHz stereo float.
constexpr OutputFormat kDiskFormat{kRate, 2};
constexpr std::size_t kFadeFrames = kRate * 5 / 1000;

void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

void clearEnvironment(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

std::size_t frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Every clip rises over its first fade and falls over its last: the frames heard at its own level
// are all but those.
std::size_t fullLevelFrames(double seconds) {
    return frames(seconds) - 2 * (kFadeFrames - 1);
}

bool near(float a, float b) {
    return std::abs(a - b) < 1e-6f;
}

// Index of the first sample from `from` on that satisfies `test`, or the size when none does.
template <typename Test>
std::size_t findFrom(const std::vector<float>& samples, std::size_t from, Test test) {
    const auto at =
        std::find_if(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(), test);
    return static_cast<std::size_t>(at - samples.begin());
}

std::size_t countOf(const std::vector<float>& samples, float value) {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [&](float v) { return near(v, value); }));
}

// From `end` on, the clip at `level` falls towards silence over one fade, and then nothing sounds.
void expectFallThenSilence(const std::vector<float>& samples, std::size_t end, float level) {
    ASSERT_LE(end + kFadeFrames - 1, samples.size());
    float previous = level;
    for (std::size_t i = end; i < end + kFadeFrames - 1; ++i) {
        ASSERT_LT(std::abs(samples[i]), std::abs(previous)) << "frame " << i;
        ASSERT_GT(samples[i] * level, 0.0f) << "frame " << i;
        previous = samples[i];
    }
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(end + kFadeFrames - 1),
                            samples.end(), [](float v) { return v == 0.0f; }));
}

class PlayerOutput : public testing::Test {
protected:
    TempFolder root_;
    std::filesystem::path work_ = root_.make("work");
    std::filesystem::path share_ = root_.make("share");
    std::filesystem::path outputFile_ = root_.path() / "output.raw";
    std::unique_ptr<SdlSoundPlayer> player_;
    // What the player said, line by line, in place of standard error.
    std::shared_ptr<std::vector<std::string>> said_ = std::make_shared<std::vector<std::string>>();

    void SetUp() override {
        setEnvironment("SDL_AUDIODRIVER", "disk");
        setEnvironment("SDL_DISKAUDIOFILE", outputFile_.string());
        clearEnvironment("SDL_DISKAUDIODELAY"); // in real time, one buffer's length per buffer
    }

    void openPlayer() {
        // Called on the player's thread only, which has ended when the player is gone.
        player_ = std::make_unique<SdlSoundPlayer>(
            SoundFolders{{work_, share_}},
            [said = said_](const std::string& line) { said->push_back(line); });
        const SdlSoundPlayer::Output& device = player_->device();
        ASSERT_EQ(device.driver, "disk");
        ASSERT_EQ(device.sampleRate, kDiskFormat.sampleRate);
        ASSERT_EQ(device.channels, kDiskFormat.channels);
    }

    // Waits until the player's progress satisfies `reached`; gives up, failing the test with
    // `otherwise`, only after far longer than any clip here lasts.
    template <typename Reached> void waitUntil(Reached reached, const char* otherwise) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!reached(player_->playbackProgress())) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << otherwise;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void waitUntilFinished(std::uint64_t count) const {
        waitUntil([&](const SdlSoundPlayer::Progress& p) { return p.clipsFinished >= count; },
                  "too few clips played to their end");
    }

    void waitUntilStarted(std::uint64_t count) const {
        waitUntil([&](const SdlSoundPlayer::Progress& p) { return p.clipsStarted >= count; },
                  "too few clips began to sound");
    }

    virtual void closePlayer() { player_.reset(); }

    // Closes the device and returns the left channel of all it was given, checking that the
    // right channel carries the same.
    std::vector<float> closeAndListen() {
        closePlayer();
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
    // sounds until `end`; within a fade of either end it is never louder than the alert itself.
    static void expectOnlyTheAlert(const std::vector<float>& left, std::size_t end) {
        const std::vector<float> alert = synthesiseAlert(kDiskFormat);
        const std::size_t frames = alert.size() / 2;
        const std::size_t first = findFrom(left, 0, [](float v) { return v != 0.0f; });
        ASSERT_GT(first, 0u) << "nothing was heard";
        const std::size_t start = first - 1; // the alert's own first sample is silent
        ASSERT_LE(start + frames, std::min(end, left.size()));
        for (std::size_t f = 0; f < frames; ++f) {
            if (f < kFadeFrames || f + kFadeFrames > frames) {
                ASSERT_LE(std::abs(left[start + f]), std::abs(alert[2 * f])) << "alert frame " << f;
                ASSERT_GE(left[start + f] * alert[2 * f], 0.0f) << "alert frame " << f;
            } else {
                ASSERT_EQ(left[start + f], alert[2 * f]) << "alert frame " << f;
            }
        }
        for (std::size_t i = start + frames; i < std::min(end, left.size()); ++i) {
            ASSERT_EQ(left[i], 0.0f) << "after the alert, frame " << i;
        }
    }
};

TEST_F(PlayerOutput, TwoAsynchronousRequestsInARowLeaveOnlyTheSecondAudible) {
    TempFolder::write(work_ / "1z1.wav", fixtures::constantWave(0.5, 0.4));
    TempFolder::write(work_ / "1z2.wav", fixtures::constantWave(-0.25, 0.3));
    openPlayer();
    player_->play("1z1.wav", PlayMode::Asynchronous);
    player_->play("1z2.wav", PlayMode::Asynchronous);
    waitUntilFinished(1);
    const std::vector<float> left = closeAndListen();

    // The first can have sounded only if the device took a buffer between the two requests, and
    // then for no more than that buffer and the fade.
    const std::size_t firstHeard = countOf(left, 0.5f);
    EXPECT_LE(firstHeard, 1024u + kFadeFrames);
    EXPECT_EQ(countOf(left, -0.25f), fullLevelFrames(0.3));

    // From the moment the second plays alone, it is all there is, to its end, then silence.
    const std::size_t alone = findFrom(left, 0, [](float v) { return near(v, -0.25f); });
    ASSERT_LT(alone, left.size());
    const std::size_t end = findFrom(left, alone, [](float v) { return !near(v, -0.25f); });
    EXPECT_EQ(end - alone, fullLevelFrames(0.3));
    expectFallThenSilence(left, end, -0.25f);
}

TEST_F(PlayerOutput, TheSynchronousRequestReturnsWhenItsClipHasPlayedToTheEnd) {
    // At half the device's rate, so the clip goes through the resampler as well.
    TempFolder::write(work_ / "1Error.wav", fixtures::constantWave(0.25, 0.3, 22050));
    TempFolder::write(work_ / "1z5.wav", fixtures::constantWave(-0.5, 0.05));
    openPlayer();
    player_->play("1Error.wav", PlayMode::Synchronous);
    player_->play("1z5.wav", PlayMode::Asynchronous);
    waitUntilFinished(2);
    const std::vector<float> left = closeAndListen();

    const std::size_t marker = findFrom(left, 0, [](float v) { return near(v, -0.5f); });
    ASSERT_LT(marker, left.size()) << "the request after the synchronous one was not heard";
    EXPECT_EQ(countOf(left, -0.5f), fullLevelFrames(0.05));

    // Everything before the next request is the synchronous clip: its whole length, then at
    // most a little silence while the call returned.
    const auto audible = [](float v) { return v > 0.01f; };
    const std::size_t clipStart = findFrom(left, 0, audible);
    std::size_t clipEnd = clipStart;
    for (std::size_t i = clipStart; i < marker; ++i) {
        if (audible(left[i])) {
            clipEnd = i + 1;
        }
    }
    EXPECT_NEAR(static_cast<double>(clipEnd - clipStart), static_cast<double>(frames(0.3)),
                frames(0.3) * 0.02);
    EXPECT_LT(marker - clipEnd, frames(0.25));
    EXPECT_NEAR(left[(clipStart + clipEnd) / 2], 0.25f, 0.01f);
}

TEST_F(PlayerOutput, AMissingFilePlaysTheAlertInTheModeOfTheRequest) {
    TempFolder::write(work_ / "1z5.wav", fixtures::constantWave(-0.5, 0.05));
    openPlayer();
    player_->play("1Error.wav", PlayMode::Synchronous);
    player_->play("1z5.wav", PlayMode::Asynchronous);
    waitUntilFinished(2);
    const std::vector<float> left = closeAndListen();

    const std::size_t marker = findFrom(left, 0, [](float v) { return near(v, -0.5f); });
    ASSERT_LT(marker, left.size());
    // The marker rises over one fade before it reaches its level.
    expectOnlyTheAlert(left, marker - (kFadeFrames - 1));
}

// One or two frames at a high rate are less than one frame at the device's rate; each file still
// plays itself, not the alert.
TEST_F(PlayerOutput, AFileOfAFewFramesAtAHighRatePlaysItself) {
    struct Case {
        std::uint32_t rate;
        std::size_t frames;
    };
    const Case cases[] = {{96000, 1}, {96000, 2}, {192000, 1}, {192000, 2}, {48000, 1}};
    openPlayer();
    std::size_t expectedFrames = 0;
    for (const Case c : cases) {
        fixtures::WaveLayout layout;
        layout.sampleRate = c.rate;
        for (std::size_t f = 0; f < c.frames; ++f) {
            const fixtures::Bytes sample = fixtures::encodeSample(0.5, fixtures::kPcm, 16);
            layout.data.insert(layout.data.end(), sample.begin(), sample.end());
        }
        TempFolder::write(work_ / "1z6.wav", fixtures::waveFile(layout));
        player_->play("1z6.wav", PlayMode::Synchronous);
        expectedFrames += convertedFrames(c.frames, static_cast<int>(c.rate), kRate);
    }
    const std::vector<float> left = closeAndListen();

    // As short as that, each clip is all rise and fall: heard, but at a fraction of its level.
    const auto heard = static_cast<std::size_t>(
        std::count_if(left.begin(), left.end(), [](float v) { return v != 0.0f; }));
    EXPECT_EQ(heard, expectedFrames);
    for (const float v : left) {
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 0.5f / kFadeFrames + 1e-6f);
    }
}

TEST_F(PlayerOutput, ANumberOutsideTheAlphabetLeavesThePlayingSoundAlone) {
    TempFolder::write(share_ / "1z1.wav", fixtures::constantWave(0.5, 0.3));
    openPlayer();
    FileSoundCues cues(*player_);
    cues.playLetterSound(1);
    for (const LetterNumber outside : {0, 61, -1}) {
        cues.playLetterSound(outside);
    }
    waitUntilFinished(1);
    const std::vector<float> left = closeAndListen();
    EXPECT_EQ(countOf(left, 0.5f), fullLevelFrames(0.3));
}

TEST_F(PlayerOutput, TheSynchronousWaitEndsEvenWhenTheDeviceStalls) {
    // The disk driver now takes two seconds over each buffer: the clip cannot finish for seconds,
    // and the call must give up long before that.
    setEnvironment("SDL_DISKAUDIODELAY", "2000");
    TempFolder::write(work_ / "1Error.wav", fixtures::constantWave(0.5, 0.1));
    openPlayer();
    const auto asked = std::chrono::steady_clock::now();
    player_->play("1Error.wav", PlayMode::Synchronous);
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(player_->playbackProgress().clipsFinished, 0u);
    // The clip's 0.1 s, two device buffers and the fixed slack of a quarter of a second, with
    // room for a slow machine; a slack of seconds fails here.
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
}

// A wait hook that says to go on until `stopWhen`, given the number of the call, first holds, and
// to stop from then on. It notes how often it was asked, when it first said stop and how often it
// was asked after that.
struct StoppingHook {
    std::function<bool(int call)> stopWhen;
    int calls = 0;
    int callsAfterStop = 0;
    bool stopped = false;
    std::chrono::steady_clock::time_point saidStop{};

    std::function<bool()> hook() {
        return [this] {
            ++calls;
            if (stopped) {
                ++callsAfterStop;
                return false;
            }
            if (!stopWhen(calls)) {
                return true;
            }
            stopped = true;
            saidStop = std::chrono::steady_clock::now();
            return false;
        };
    }
};

TEST_F(PlayerOutput, AWaitHookThatSaysStopEndsTheSynchronousSoundAtOnce) {
    TempFolder::write(work_ / "1Error.wav", fixtures::constantWave(0.5, 10.0));
    TempFolder::write(work_ / "1z5.wav", fixtures::constantWave(-0.5, 0.05));
    openPlayer();
    // Stop once the cue sounds, however long its loading took; from where it had got by then.
    SdlSoundPlayer::Progress atStop;
    StoppingHook stopping{[&](int) {
        atStop = player_->playbackProgress();
        return atStop.clipsStarted > 0;
    }};
    player_->setWaitHook(stopping.hook());
    player_->play("1Error.wav", PlayMode::Synchronous);
    const auto returned = std::chrono::steady_clock::now();
    const SdlSoundPlayer::Progress atReturn = player_->playbackProgress();
    ASSERT_TRUE(stopping.stopped);
    EXPECT_EQ(stopping.callsAfterStop, 0);
    EXPECT_LT(returned - stopping.saidStop, std::chrono::milliseconds(250));
    EXPECT_EQ(atReturn.clipsStarted, 1u);
    EXPECT_EQ(atReturn.clipsFinished, 0u); // the cue, cut off, never counts as played to its end
    // The next request only once the cue's fall has gone out, so that the two are heard apart.
    waitUntil(
        [&](const SdlSoundPlayer::Progress& p) {
            return p.framesSinceLastStart >= atReturn.framesSinceLastStart + kFadeFrames;
        },
        "the device stopped taking buffers");
    player_->play("1z5.wav", PlayMode::Asynchronous);
    waitUntilFinished(1);
    const std::vector<float> left = closeAndListen();

    const std::size_t cueStart = findFrom(left, 0, [](float v) { return v != 0.0f; });
    const std::size_t level = cueStart + kFadeFrames - 1;
    ASSERT_LT(level, left.size()) << "the cue was not heard";
    ASSERT_TRUE(near(left[level], 0.5f)) << "frame " << level;
    const std::size_t cut = findFrom(left, level, [](float v) { return !near(v, 0.5f); });
    // The cue sounded at its level as far as it had got when the hook said stop, and no further
    // than it had got when the request returned.
    EXPECT_GE(cut - cueStart, atStop.framesSinceLastStart);
    EXPECT_LE(cut - cueStart, atReturn.framesSinceLastStart);
    // Then it fell silent, and never came back: the next request is all that sounds after it.
    const std::size_t marker = findFrom(left, cut, [](float v) { return v < 0.0f; });
    ASSERT_LT(marker, left.size()) << "the request after the stopped one was not heard";
    expectFallThenSilence(std::vector<float>(left.begin(), left.begin() + marker), cut, 0.5f);
    EXPECT_EQ(countOf(left, 0.5f), cut - level);
    EXPECT_EQ(countOf(left, -0.5f), fullLevelFrames(0.05));
}

TEST_F(PlayerOutput, WithAHookThatSaysGoOnTheSynchronousSoundPlaysToItsEnd) {
    TempFolder::write(work_ / "1Error.wav", fixtures::constantWave(0.5, 0.3));
    openPlayer();
    int askedWhileSounding = 0;
    StoppingHook never{[&](int) {
        const SdlSoundPlayer::Progress progress = player_->playbackProgress();
        askedWhileSounding += progress.clipsStarted == 1 && progress.clipsFinished == 0 ? 1 : 0;
        return false;
    }};
    player_->setWaitHook(never.hook());
    player_->play("1Error.wav", PlayMode::Synchronous);
    // Told to go on while the cue sounded, the wait went on to the cue's end.
    EXPECT_GE(askedWhileSounding, 1);
    EXPECT_FALSE(never.stopped);
    EXPECT_EQ(player_->playbackProgress().clipsFinished, 1u);
    const std::vector<float> left = closeAndListen();
    EXPECT_EQ(countOf(left, 0.5f), fullLevelFrames(0.3));
}

class MalformedFileOutput : public PlayerOutput,
                            public testing::WithParamInterface<fixtures::NamedWave> {};

TEST_P(MalformedFileOutput, PlaysTheAlertAsAMissingFileWould) {
    TempFolder::write(work_ / "1z3.wav", GetParam().contents);
    // A good file of the same name in the sound folder is not used in its place.
    TempFolder::write(share_ / "1z3.wav", fixtures::constantWave(0.5, 0.1));
    openPlayer();
    player_->play("1z3.wav", PlayMode::Synchronous);
    const std::vector<float> left = closeAndListen();
    expectOnlyTheAlert(left, left.size());
    ASSERT_EQ(said_->size(), 1u);
    EXPECT_EQ(said_->front().rfind("1z3.wav in " + work_.string() + ": ", 0), 0u) << said_->front();
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedFileOutput, testing::ValuesIn(fixtures::malformedWaves()),
                         [](const auto& info) { return info.param.name; });

TEST(PlayerWithoutDevice, FallsBackToSilentPlaybackWithTheSameTiming) {
    TempFolder root;
    TempFolder::write(root.path() / "1z4.wav", fixtures::constantWave(0.5, 0.1));
    setEnvironment("SDL_AUDIODRIVER", "no-such-driver");
    {
        SdlSoundPlayer player(SoundFolders{{root.path()}});
        EXPECT_EQ(player.device().driver, "dummy");
        EXPECT_GT(player.device().sampleRate, 0);
        player.play("1z4.wav", PlayMode::Synchronous);
        player.play("1Error.wav", PlayMode::Synchronous); // missing: the alert, silently
        player.play("1z4.wav", PlayMode::Asynchronous);
        const SdlSoundPlayer::Progress progress = player.playbackProgress();
        // The silent device still plays each clip through, so waits last as long as with sound.
        EXPECT_GE(progress.clipsFinished, 2u);
    }
    // The fallback leaves no trace: the next player gets the driver asked for.
    setEnvironment("SDL_AUDIODRIVER", "disk");
    setEnvironment("SDL_DISKAUDIOFILE", (root.path() / "output.raw").string());
    SdlSoundPlayer next(SoundFolders{{root.path()}});
    EXPECT_EQ(next.device().driver, "disk");
}

TEST_F(PlayerOutput, ManyRapidRequestsEndWithTheLastOneHeard) {
    // Long clips, so that none of them can play to its end while the requests are made.
    for (LetterNumber n = 1; n <= 8; ++n) {
        TempFolder::write(work_ / soundFileName(n), fixtures::constantWave(0.05 * n, 2.0));
    }
    TempFolder::write(work_ / "1z9.wav", fixtures::constantWave(-0.5, 0.2));
    openPlayer();
    FileSoundCues cues(*player_);
    for (int i = 0; i < 200; ++i) {
        cues.playLetterSound(i % 8 + 1);
    }
    cues.playLetterSound(9);
    waitUntilFinished(1);
    const std::vector<float> left = closeAndListen();

    EXPECT_EQ(countOf(left, -0.5f), fullLevelFrames(0.2));
    // Once the last plays alone, nothing else sounds: it plays to its end, then silence.
    const std::size_t alone = findFrom(left, 0, [](float v) { return near(v, -0.5f); });
    ASSERT_LT(alone, left.size());
    const std::size_t end = findFrom(left, alone, [](float v) { return !near(v, -0.5f); });
    EXPECT_EQ(end - alone, fullLevelFrames(0.2));
    expectFallThenSilence(left, end, -0.5f);
}

struct ClosingCase {
    std::string name;
    bool deviceOpenFirst = false;
    std::vector<std::pair<std::string, PlayMode>> requests;
};

void PrintTo(const ClosingCase& closing, std::ostream* out) {
    *out << closing.name;
}

class ClosingAfterRequests : public PlayerOutput,
                             public testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingAfterRequests, NeitherHangsNorCrashesAndLeavesTheNextPlayerWorking) {
    TempFolder::write(work_ / "1z1.wav", fixtures::constantWave(0.5, 0.3));
    TempFolder::write(work_ / "1z2.wav", fixtures::constantWave(0.25, 10.0));
    TempFolder::write(work_ / "1z3.wav", fixtures::constantWave(-0.5, 0.05));
    player_ = std::make_unique<SdlSoundPlayer>(SoundFolders{{work_, share_}});
    if (GetParam().deviceOpenFirst) {
        ASSERT_EQ(player_->device().driver, "disk");
    }
    for (const auto& [fileName, mode] : GetParam().requests) {
        player_->play(fileName, mode);
    }
    player_.reset();

    // The next player opens the same device afresh and plays as if the first had never been.
    openPlayer();
    player_->play("1z3.wav", PlayMode::Synchronous);
    const std::vector<float> left = closeAndListen();
    EXPECT_EQ(countOf(left, -0.5f), fullLevelFrames(0.05));
    EXPECT_EQ(countOf(left, 0.5f) + countOf(left, 0.25f), 0u);
}

std::vector<ClosingCase> closingCases() {
    constexpr PlayMode kAsync = PlayMode::Asynchronous;
    constexpr PlayMode kSync = PlayMode::Synchronous;
    std::vector<ClosingCase> cases = {
        {"RequestWhileTheDeviceOpens", false, {{"1z1.wav", kAsync}}},
        {"RequestOnceTheDeviceIsOpen", true, {{"1z1.wav", kAsync}}},
        {"LongFileStillLoading", true, {{"1z2.wav", kAsync}}},
        {"MissingFile", true, {{"1z4.wav", kAsync}}},
        {"AfterASynchronousRequest", true, {{"1z3.wav", kSync}, {"1z1.wav", kAsync}}},
        {"ManyRequests", false, {}},
    };
    for (int i = 0; i < 100; ++i) {
        cases.back().requests.emplace_back(i % 2 == 0 ? "1z1.wav" : "1z2.wav", kAsync);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Requests, ClosingAfterRequests, testing::ValuesIn(closingCases()),
                         [](const auto& info) { return info.param.name; });

#ifndef _WIN32
// The disk driver writes into a named pipe, and opening a pipe for writing waits until someone
// opens it for reading: the player's thread stays in opening the device until the test lets it
// go, so requests can be made before that thread has looked at any of them. What comes through
// the pipe is copied to the output file, where the fixture listens as usual.
class HeldDeviceOutput : public PlayerOutput {
protected:
    std::filesystem::path pipe_ = root_.path() / "output.pipe";
    std::mutex lock_;
    std::condition_variable letGo_;
    bool letGoByTest_ = false;
    bool listenerGaveUp_ = false;
    std::thread listener_;

    void SetUp() override {
        PlayerOutput::SetUp();
        ASSERT_EQ(mkfifo(pipe_.c_str(), 0600), 0);
        setEnvironment("SDL_DISKAUDIOFILE", pipe_.string());
    }

    void TearDown() override { closePlayer(); }

    // Makes the player, whose thread is now held opening the device.
    void makeHeldPlayer(SoundFolders folders) {
        player_ = std::make_unique<SdlSoundPlayer>(std::move(folders));
        listener_ = std::thread([this] { listen(); });
    }

    // Lets the device open. False when the listener had long given up waiting and let it open
    // by itself, that is, when a request before this call waited for the device.
    bool letGo() {
        bool inTime = false;
        {
            const std::lock_guard guard(lock_);
            inTime = !listenerGaveUp_;
            letGoByTest_ = true;
        }
        letGo_.notify_all();
        return inTime;
    }

    void closePlayer() override {
        letGo();
        player_.reset();
        if (listener_.joinable()) {
            listener_.join();
        }
    }

private:
    void listen() {
        {
            std::unique_lock lock(lock_);
            listenerGaveUp_ =
                !letGo_.wait_for(lock, std::chrono::seconds(10), [this] { return letGoByTest_; });
        }
        std::ifstream in(pipe_, std::ios::binary);
        std::ofstream out(outputFile_, std::ios::binary);
        out << in.rdbuf();
    }
};

TEST_F(HeldDeviceOutput, ARequestOvertakenBeforeItsSoundIsReadyIsNeverHeard) {
    // The second is long, so that it takes a while to load: time enough for the first to sound,
    // were it ever started.
    TempFolder::write(work_ / "1z1.wav", fixtures::constantWave(0.5, 0.3));
    TempFolder::write(work_ / "1z2.wav", fixtures::constantWave(0.25, 10.0));
    makeHeldPlayer(SoundFolders{{work_, share_}});
    // As the advance timer's tick asks: the answered letter, and at once the new target.
    FileSoundCues cues(*player_);
    cues.playLetterSound(1);
    cues.playLetterSound(2);
    ASSERT_TRUE(letGo()) << "the requests waited for the device to open";
    waitUntilStarted(1);
    const std::vector<float> left = closeAndListen();

    EXPECT_EQ(countOf(left, 0.5f), 0u);
    EXPECT_GT(countOf(left, 0.25f), 0u);
}

TEST_F(HeldDeviceOutput, AWaitHookEndsASynchronousRequestStillWaitingForTheDevice) {
    TempFolder::write(work_ / "1Error.wav", fixtures::constantWave(0.5, 0.3));
    makeHeldPlayer(SoundFolders{{work_, share_}});
    StoppingHook stopping{[](int call) { return call == 5; }};
    player_->setWaitHook(stopping.hook());
    player_->play("1Error.wav", PlayMode::Synchronous);
    EXPECT_EQ(stopping.calls, 5);
    ASSERT_TRUE(letGo()) << "the request waited for the device to open";
    const std::vector<float> left = closeAndListen();
    EXPECT_EQ(countOf(left, 0.5f), 0u);
}

TEST_F(HeldDeviceOutput, TheWorkingDirectoryAtTheRequestDecidesWhichFilePlays) {
    const std::filesystem::path first = root_.make("first");
    const std::filesystem::path second = root_.make("second");
    TempFolder::write(first / "1z1.wav", fixtures::constantWave(0.5, 0.2));
    TempFolder::write(second / "1z1.wav", fixtures::constantWave(-0.25, 0.2));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(first);
    makeHeldPlayer(SoundFolders{{"."}});
    player_->play("1z1.wav", PlayMode::Asynchronous);
    // Loaded only after this, yet from where the request was made.
    std::filesystem::current_path(second);
    const bool inTime = letGo();
    waitUntilFinished(1);
    std::filesystem::current_path(previous);
    ASSERT_TRUE(inTime) << "the request waited for the device to open";
    const std::vector<float> left = closeAndListen();

    EXPECT_EQ(countOf(left, 0.5f), fullLevelFrames(0.2));
    EXPECT_EQ(countOf(left, -0.25f), 0u);
}
#endif

#ifndef _WIN32
TEST(PlayerSignals, LeavesInterruptAndTerminateToTheProgram) {
    SdlSoundPlayer player(SoundFolders{});
    ASSERT_FALSE(player.device().driver.empty());
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}
#endif

} // namespace
} // namespace lember
