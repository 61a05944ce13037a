// The clip player on an output device in memory: what the device was given is what a listener
// would have heard. The device can be held in its open, its close or its conversion, as a sound
// server or a file share that stops answering would hold it.

#include "sound/ClipPlayer.h"

#include "sound/AlertSound.h"
#include "tests/sound/FileSystemCases.h"
#include "tests/sound/TempFolder.h"
#include "tests/support/wave/WaveFixtures.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace lember {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRate = 44100;

// What the test and its device share; outlives a device left behind by the player.
struct DeviceControl {
    std::mutex lock;
    std::condition_variable changed;
    bool holdOpen = false;
    bool holdClose = false;
    bool holdConvert = false;
    // A lost device reports itself so and hands nothing on, until it is opened again.
    bool lost = false;
    int opens = 0;
    int closes = 0;
    std::vector<float> heard;

    void hold(bool DeviceControl::*which) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return !(this->*which); });
    }
    void releaseAll() {
        {
            const std::lock_guard guard(lock);
            holdOpen = holdClose = holdConvert = false;
        }
        changed.notify_all();
    }
    // What has been heard once `enough` holds of it, or after five seconds. A synchronous request
    // waits a bound of wall-clock time, and on a loaded machine the device's thread can fall
    // behind it; what the request started still plays to its end.
    template <typename Enough> std::vector<float> heardOnce(Enough enough) {
        std::unique_lock guard(lock);
        changed.wait_for(guard, 5s, [&] { return enough(heard); });
        return heard;
    }
    // Whether the device has been opened and closed that many times within five seconds.
    bool reaches(int wantedOpens, int wantedCloses) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 5s,
                                [&] { return opens == wantedOpens && closes == wantedCloses; });
    }
    std::size_t heardSize() {
        const std::lock_guard guard(lock);
        return heard.size();
    }
};

// At 44.1 kHz, mono unless told otherwise, asking for a buffer of 512 frames every 2 ms: faster
// than real time, so the tests are quick, and steady, as a device is. Each buffer is silent when
// handed over, as the player is promised.
class MemoryDevice final : public OutputDevice {
public:
    static constexpr std::size_t kBufferFrames = 512;

    explicit MemoryDevice(std::shared_ptr<DeviceControl> control, int channels = 1)
        : control_(std::move(control)), channels_(channels) {}
    ~MemoryDevice() override { stopRendering(); }

    std::optional<Description> open(Render render) override {
        control_->hold(&DeviceControl::holdOpen);
        {
            const std::lock_guard guard(control_->lock);
            ++control_->opens;
            control_->lost = false;
        }
        control_->changed.notify_all();
        running_ = true;
        renderer_ = std::thread([this, render = std::move(render)] {
            std::vector<float> buffer(kBufferFrames * static_cast<std::size_t>(channels_));
            while (running_) {
                std::fill(buffer.begin(), buffer.end(), 0.0f);
                render(buffer.data(), Frames{kBufferFrames});
                {
                    const std::lock_guard guard(control_->lock);
                    if (!control_->lost) {
                        control_->heard.insert(control_->heard.end(), buffer.begin(), buffer.end());
                    }
                }
                control_->changed.notify_all();
                std::this_thread::sleep_for(2ms);
            }
        });
        return Description{"memory", kRate, channels_, static_cast<int>(kBufferFrames)};
    }
    void close() override {
        stopRendering();
        {
            const std::lock_guard guard(control_->lock);
            ++control_->closes;
        }
        control_->changed.notify_all();
        control_->hold(&DeviceControl::holdClose);
    }
    bool lost() override {
        const std::lock_guard guard(control_->lock);
        return control_->lost;
    }
    // Takes 44.1 kHz mono, and gives every channel the same sample.
    Outcome<std::vector<float>, std::string> convert(const WaveClip& clip) override {
        control_->hold(&DeviceControl::holdConvert);
        if (clip.sampleRate != kRate || clip.channels != 1) {
            return std::string("not 44100 Hz mono");
        }
        std::vector<float> frames;
        for (const float sample : clip.samples) {
            frames.insert(frames.end(), static_cast<std::size_t>(channels_), sample);
        }
        return frames;
    }

private:
    void stopRendering() {
        running_ = false;
        if (renderer_.joinable()) {
            renderer_.join();
        }
    }

    std::shared_ptr<DeviceControl> control_;
    int channels_;
    std::atomic<bool> running_ = false;
    std::thread renderer_;
};

// Whether a clip at this constant level sounded: a hundred samples in a row at it, which neither
// the alert nor a fade has.
bool levelHeard(const std::vector<float>& samples, float level) {
    return std::search_n(samples.begin(), samples.end(), 100, level,
                         [](float a, float b) { return std::abs(a - b) < 1e-6f; }) != samples.end();
}

// The middle of the alert, sample for sample.
bool alertHeard(const std::vector<float>& samples) {
    const std::vector<float> alert = synthesiseAlert({kRate, 1});
    const auto middle = alert.begin() + static_cast<std::ptrdiff_t>(alert.size() / 2);
    return std::search(samples.begin(), samples.end(), middle, middle + 200) != samples.end();
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class ClipPlayerTest : public testing::Test {
protected:
    TempFolder root_;
    std::filesystem::path work_ = root_.make("work");
    std::filesystem::path share_ = root_.make("share");
    std::shared_ptr<DeviceControl> control_ = std::make_shared<DeviceControl>();
    std::mutex messagesLock_;
    std::vector<std::string> messages_;
    std::unique_ptr<ClipPlayer> player_;

    void TearDown() override {
        player_.reset();
        control_->releaseAll();
    }

    void makePlayer(SoundFolders folders, int channels = 1,
                    std::chrono::milliseconds idleClose = ClipPlayer::kIdleClose) {
        player_ = std::make_unique<ClipPlayer>(
            std::make_unique<MemoryDevice>(control_, channels), std::move(folders),
            [this](const std::string& line) {
                const std::lock_guard guard(messagesLock_);
                messages_.push_back(line);
            },
            idleClose);
    }
    std::vector<std::string> messages() {
        const std::lock_guard guard(messagesLock_);
        return messages_;
    }
};

TEST_F(ClipPlayerTest, ARefusedFileIsNamedOnceWithItsFolderAndTheReason) {
    fixtures::Bytes refused;
    for (const fixtures::NamedWave& wave : fixtures::malformedWaves()) {
        if (wave.name == "ExtensibleUnknownSubFormat") {
            refused = wave.contents;
        }
    }
    TempFolder::write(work_ / "1z5.wav", refused);
    TempFolder::write(share_ / "1z5.wav", fixtures::constantWave(0.5, 0.1));
    const WorkingDirectory restore;
    std::filesystem::current_path(work_);
    makePlayer(SoundFolders{{".", share_}});
    player_->play("1z5.wav", PlayMode::Synchronous);
    player_->play("1z5.wav", PlayMode::Synchronous);
    player_->play("1z6.wav", PlayMode::Synchronous); // missing everywhere: the alert, no word

    EXPECT_EQ(messages(), std::vector<std::string>{
                              "1z5.wav in " + std::filesystem::canonical(work_).string() +
                              ": 24-bit WAVE_FORMAT_EXTENSIBLE with an unknown sub-format; "
                              "playing the alert instead"});
    const std::vector<float> heard = control_->heardOnce(alertHeard);
    EXPECT_TRUE(alertHeard(heard));
    EXPECT_FALSE(levelHeard(heard, 0.5f)) << "the sound folder's file played in its place";
}

// Where a clip sounded in what was heard: from its first sounding sample to its last, in frames,
// and how many samples in between were silent.
struct HeardSpan {
    std::size_t frames = 0;
    std::size_t silentSamples = 0;
};

HeardSpan heardSpan(const std::vector<float>& heard, int channels) {
    const auto sounding = [](float sample) { return std::abs(sample) > 1e-6f; };
    const auto first = std::find_if(heard.begin(), heard.end(), sounding);
    if (first == heard.end()) {
        return {};
    }
    const auto last = std::find_if(heard.rbegin(), heard.rend(), sounding).base();
    const auto channelCount = static_cast<std::size_t>(channels);
    const auto firstFrame = static_cast<std::size_t>(first - heard.begin()) / channelCount;
    const auto endFrame =
        (static_cast<std::size_t>(last - heard.begin()) + channelCount - 1) / channelCount;
    return {endFrame - firstFrame, static_cast<std::size_t>(std::count_if(
                                       first, last, [&](float s) { return !sounding(s); }))};
}

class ChannelCountTest : public ClipPlayerTest, public testing::WithParamInterface<int> {};

// A device asks for a number of frames, whatever its channels: a player that took the number for
// samples would fill half of each stereo buffer, and the clip would sound chopped and twice as
// long.
TEST_P(ChannelCountTest, AClipIsHeardWholeAndAtItsOwnLength) {
    const int channels = GetParam();
    constexpr double kSeconds = 0.1;
    TempFolder::write(work_ / "1z5.wav", fixtures::constantWave(0.5, kSeconds));
    makePlayer(SoundFolders{{work_}}, channels);
    player_->play("1z5.wav", PlayMode::Synchronous);

    // Once a whole silent buffer has followed the clip.
    const std::size_t bufferSamples =
        MemoryDevice::kBufferFrames * static_cast<std::size_t>(channels);
    const std::vector<float> heard = control_->heardOnce([&](const std::vector<float>& so) {
        return levelHeard(so, 0.5f) &&
               std::all_of(so.end() -
                               static_cast<std::ptrdiff_t>(std::min(bufferSamples, so.size())),
                           so.end(), [](float sample) { return sample == 0.0f; });
    });
    const HeardSpan span = heardSpan(heard, channels);
    // Its fades may each begin or end on a silent frame.
    const auto clipFrames = static_cast<std::size_t>(kSeconds * kRate);
    EXPECT_NEAR(static_cast<double>(span.frames), static_cast<double>(clipFrames), 2.0);
    EXPECT_EQ(span.silentSamples, 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, ChannelCountTest, testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Mono" : "Stereo"; });

// The studio's three calls: a voice chosen while the program runs is heard from the next request,
// a model comes from the folders named with it alone, and a take is played from memory.
TEST_F(ClipPlayerTest, FoldersChangedWhileRunningAModelAndATakeAreEachHeard) {
    const std::filesystem::path voice = root_.make("voice");
    TempFolder::write(share_ / "1z5.wav", fixtures::constantWave(0.5, 0.1));
    TempFolder::write(voice / "1z5.wav", fixtures::constantWave(0.25, 0.1));
    makePlayer(SoundFolders{{share_}});
    player_->setFolders(SoundFolders{{voice, share_}});
    player_->play("1z5.wav", PlayMode::Synchronous);
    EXPECT_TRUE(levelHeard(
        control_->heardOnce([](const auto& so) { return levelHeard(so, 0.25f); }), 0.25f));

    player_->playFrom("1z5.wav", SoundFolders{{share_}});
    EXPECT_TRUE(
        levelHeard(control_->heardOnce([](const auto& so) { return levelHeard(so, 0.5f); }), 0.5f));

    player_->playClip(WaveClip{kRate, 1, std::vector<float>(kRate / 10, 0.125f)});
    EXPECT_TRUE(levelHeard(
        control_->heardOnce([](const auto& so) { return levelHeard(so, 0.125f); }), 0.125f));
    EXPECT_TRUE(messages().empty());
}

// Made in place of a sound file; returns why it could not be made, or nothing.
struct HostileFile {
    std::string name;
    std::function<std::string(const std::filesystem::path& file)> make;
    // Empty for what is not a file: the next folder's is played. Else the file is refused, the
    // alert plays, and the one message says this.
    std::string refusalSays;
};

void PrintTo(const HostileFile& kind, std::ostream* out) {
    *out << kind.name;
}

std::vector<HostileFile> hostileFiles() {
    return {
        {"Directory",
         [](const std::filesystem::path& file) -> std::string {
             return std::filesystem::create_directory(file) ? "" : "no directory";
         },
         ""},
#ifdef _WIN32
        {"FileHeldOpenByAnotherProgramAlone",
         [](const std::filesystem::path& file) -> std::string {
             TempFolder::write(file, fixtures::constantWave(0.25, 0.1));
             // Held, sharing nothing, for the rest of the test program.
             const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
             return held != INVALID_HANDLE_VALUE ? "" : "the file cannot be held";
         },
         "another program holds it open"},
#else
        {"Fifo",
         [](const std::filesystem::path& file) -> std::string {
             return mkfifo(file.c_str(), 0600) == 0 ? "" : "no FIFO";
         },
         ""},
        {"Socket",
         [](const std::filesystem::path& file) -> std::string {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (file.string().size() >= sizeof address.sun_path) {
                 return "the socket's path is too long";
             }
             file.string().copy(address.sun_path, sizeof address.sun_path - 1);
             // Left open: it listens until the test program ends.
             const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
             return bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                            listen(listening, 1) == 0
                        ? ""
                        : "no socket";
         },
         ""},
        {"EndlessDeviceBehindASymlink",
         [](const std::filesystem::path& file) -> std::string {
             return symlink("/dev/zero", file.c_str()) == 0 ? "" : "no symlink";
         },
         ""},
        {"FileUnderALease",
         [](const std::filesystem::path& file) -> std::string {
             TempFolder::write(file, fixtures::constantWave(0.25, 0.1));
             // Held for the rest of the test program: every other open breaks the lease, and
             // one that waits for that would wait 45 seconds by default.
             const int held = open(file.c_str(), O_RDONLY | O_CLOEXEC);
             if (held < 0 || fcntl(held, F_SETLEASE, F_WRLCK) != 0) {
                 return std::string("this system refuses a lease on a file here: ") +
                        std::strerror(errno);
             }
             return "";
         },
         "lease"},
#endif
    };
}

class HostileFileUnderASoundName : public ClipPlayerTest,
                                   public testing::WithParamInterface<HostileFile> {
#ifndef _WIN32
protected:
    const LeaseSignalIgnored ignored_;
#endif
};

TEST_P(HostileFileUnderASoundName, IsRefusedAtOnce) {
    const std::string unmade = GetParam().make(work_ / "1Error.wav");
    if (!unmade.empty()) {
        GTEST_SKIP() << unmade;
    }
    TempFolder::write(share_ / "1Error.wav", fixtures::constantWave(0.5, 0.1));
    makePlayer(SoundFolders{{work_, share_}});
    player_->play("1Error.wav", PlayMode::Synchronous);

    // A reader held by the file would have been given up on, and the alert played instead.
    const std::vector<float> heard = control_->heardOnce([](const std::vector<float>& so) {
        return GetParam().refusalSays.empty() ? levelHeard(so, 0.5f) : alertHeard(so);
    });
    if (GetParam().refusalSays.empty()) {
        EXPECT_TRUE(levelHeard(heard, 0.5f)) << "the sound folder's file was not played";
        EXPECT_FALSE(alertHeard(heard));
        EXPECT_TRUE(messages().empty());
    } else {
        EXPECT_TRUE(alertHeard(heard));
        EXPECT_FALSE(levelHeard(heard, 0.25f) || levelHeard(heard, 0.5f));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].find(GetParam().refusalSays), std::string::npos) << messages()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFileUnderASoundName, testing::ValuesIn(hostileFiles()),
                         [](const auto& info) { return info.param.name; });

#ifndef _WIN32
TEST_F(ClipPlayerTest, AWorkingDirectoryLongerThanTheSystemLimitStillFindsItsOwnSound) {
    TempFolder::write(share_ / "1z5.wav", fixtures::constantWave(0.5, 0.1));
    const DeepWorkingDirectory deep(root_.path());
    ASSERT_GT(deep.pathLength(), static_cast<std::size_t>(PATH_MAX));
    TempFolder::write("1z5.wav", fixtures::constantWave(0.25, 0.1));
    makePlayer(SoundFolders{{".", share_}});
    player_->play("1z5.wav", PlayMode::Synchronous);
    const std::vector<float> heard =
        control_->heardOnce([](const std::vector<float>& so) { return levelHeard(so, 0.25f); });
    EXPECT_TRUE(levelHeard(heard, 0.25f)) << "the working directory's own file was not played";
    EXPECT_FALSE(levelHeard(heard, 0.5f));
}
#endif

TEST_F(ClipPlayerTest, ASynchronousSoundNotReadyInTimeIsReplacedByTheAlertAndNeverHeard) {
    TempFolder::write(work_ / "1Error.wav", fixtures::constantWave(0.5, 0.1));
    TempFolder::write(work_ / "1z9.wav", fixtures::constantWave(-0.5, 0.05));
    makePlayer(SoundFolders{{work_}});
    ASSERT_EQ(player_->device().driver, "memory");
    control_->holdConvert = true; // the file's sound takes as long as the test wants
    const Clock::time_point start = Clock::now();
    player_->play("1Error.wav", PlayMode::Synchronous);
    const double waited = secondsSince(start);
    control_->releaseAll();
    player_->play("1z9.wav", PlayMode::Synchronous);

    // The wait for the file, then the alert: bounded, not the time the file took.
    EXPECT_GE(waited, std::chrono::duration<double>(ClipPlayer::kFileWait).count());
    EXPECT_LT(waited, 3.0);
    const std::vector<float> heard = control_->heardOnce(
        [](const std::vector<float>& so) { return alertHeard(so) && levelHeard(so, -0.5f); });
    EXPECT_TRUE(alertHeard(heard));
    EXPECT_FALSE(levelHeard(heard, 0.5f)) << "the late sound was heard after all";
    EXPECT_TRUE(levelHeard(heard, -0.5f));
}

// An idle device costs a whole core when it takes data as fast as it is given (ALSA's null device),
// so it is closed once nothing has been asked for or played for the idle time, and opened again
// for the next sound or at the word that one is expected; a sound longer than the idle time plays
// to its end first.
TEST_F(ClipPlayerTest, AnIdleDeviceClosesAndOpensAgainWhenASoundIsWanted) {
    constexpr auto kIdle = 100ms;
    constexpr double kLongSeconds = 3.0; // 260 ms at the device's speed, longer than kIdle
    TempFolder::write(work_ / "1z1.wav", fixtures::constantWave(0.5, kLongSeconds));
    TempFolder::write(work_ / "1z2.wav", fixtures::constantWave(-0.5, 0.05));
    makePlayer(SoundFolders{{work_}}, 1, kIdle);
    ASSERT_TRUE(control_->reaches(1, 0));
    player_->play("1z1.wav", PlayMode::Asynchronous);
    ASSERT_TRUE(control_->reaches(1, 1)) << "the idle device stayed open";
    const std::vector<float> heard = control_->heardOnce([](const auto&) { return true; });
    EXPECT_GE(std::count_if(heard.begin(), heard.end(),
                            [](float sample) { return std::abs(sample - 0.5f) < 1e-6f; }),
              static_cast<std::ptrdiff_t>((kLongSeconds - 0.02) * kRate))
        << "the long sound was cut off by the close";
    const std::size_t closedAt = control_->heardSize();
    std::this_thread::sleep_for(3 * kIdle);
    EXPECT_EQ(control_->heardSize(), closedAt) << "the closed device still renders";

    player_->expectSound();
    ASSERT_TRUE(control_->reaches(2, 1));
    ASSERT_TRUE(control_->reaches(2, 2)) << "opened for a sound that never came, it stayed open";
    player_->play("1z2.wav", PlayMode::Synchronous);
    EXPECT_TRUE(control_->reaches(3, 2));
    EXPECT_TRUE(levelHeard(
        control_->heardOnce([](const auto& so) { return levelHeard(so, -0.5f); }), -0.5f));
}

// A sound server that restarts leaves the device lost: the next sound opens it anew and is heard.
TEST_F(ClipPlayerTest, ALostDeviceIsOpenedAnewForTheNextSound) {
    TempFolder::write(work_ / "1z1.wav", fixtures::constantWave(0.5, 0.05));
    TempFolder::write(work_ / "1z2.wav", fixtures::constantWave(-0.5, 0.05));
    makePlayer(SoundFolders{{work_}});
    player_->play("1z1.wav", PlayMode::Synchronous);
    ASSERT_TRUE(
        levelHeard(control_->heardOnce([](const auto& so) { return levelHeard(so, 0.5f); }), 0.5f));
    {
        const std::lock_guard guard(control_->lock);
        control_->lost = true;
    }
    player_->play("1z2.wav", PlayMode::Synchronous);
    EXPECT_TRUE(control_->reaches(2, 1));
    EXPECT_TRUE(levelHeard(
        control_->heardOnce([](const auto& so) { return levelHeard(so, -0.5f); }), -0.5f));
}

// A device held in its open or its close stands for a sound server that accepts the connection and
// never answers, or one stopped mid-session: neither the caller nor the close may wait for it.
struct StalledDevice {
    std::string name;
    bool holdOpen = false;
    bool holdClose = false;
};

void PrintTo(const StalledDevice& stalled, std::ostream* out) {
    *out << stalled.name;
}

class StalledDeviceTest : public ClipPlayerTest,
                          public testing::WithParamInterface<StalledDevice> {};

TEST_P(StalledDeviceTest, HoldsNeitherTheSynchronousRequestNorTheClose) {
    TempFolder::write(work_ / "1Error.wav", fixtures::constantWave(0.5, 0.1));
    control_->holdOpen = GetParam().holdOpen;
    control_->holdClose = GetParam().holdClose;
    makePlayer(SoundFolders{{work_}});
    const Clock::time_point asked = Clock::now();
    player_->play("1Error.wav", PlayMode::Synchronous);
    player_->play("1z1.wav", PlayMode::Asynchronous);
    EXPECT_LT(secondsSince(asked), 3.0);

    const Clock::time_point closing = Clock::now();
    player_.reset();
    const double closed = secondsSince(closing);
    // The device stays held until the test ends, so a close that waited for it would not end at
    // all: the bound is kCloseWait, and this one leaves room for a loaded machine's scheduling.
    EXPECT_LT(closed, 3.0);
    EXPECT_GE(closed + 0.05, GetParam().holdOpen || GetParam().holdClose
                                 ? std::chrono::duration<double>(ClipPlayer::kCloseWait).count()
                                 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledDeviceTest,
                         testing::Values(StalledDevice{"InItsOpen", true, false},
                                         StalledDevice{"InItsClose", false, true},
                                         StalledDevice{"Never", false, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace lember
