// The take recorder on the microphone of the program's own sound module. SDL's disk driver reads
// its microphone from a file of raw samples in the opened format (mono 32-bit float here), and
// gives silence once the file ends; SDL's silent driver has no microphone at all.

#include "content/StudioTexts.h"
#include "sound/ModuleInputDevice.h"
#include "sound/TakeRecorder.h"
#include "tests/sound/TempFolder.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <random>
#include <thread>

namespace lember {
namespace {

constexpr int kRate = 48000;

// A letter as a microphone gives it: the room's faint noise, then a tone that swells and fades,
// then the room again.
std::vector<float> preparedTake() {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.001f, 0.001f);
    std::vector<float> samples;
    const auto letterFrom = static_cast<std::size_t>(0.4 * kRate);
    const auto letterFrames = static_cast<std::size_t>(0.5 * kRate);
    const std::size_t frames = letterFrom + letterFrames + static_cast<std::size_t>(0.4 * kRate);
    for (std::size_t f = 0; f < frames; ++f) {
        float value = noise(random);
        if (f >= letterFrom && f < letterFrom + letterFrames) {
            const double t = static_cast<double>(f - letterFrom) / kRate;
            const double envelope = std::sin(std::numbers::pi * t / 0.5);
            value += static_cast<float>(0.2 * envelope * std::sin(2 * std::numbers::pi * 180 * t));
        }
        samples.push_back(value);
    }
    return samples;
}

// SDL reads its driver and the disk driver's file when its audio starts, which the recorder does
// at each start: set for one test, then put back.
class Environment {
public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

using Said = std::shared_ptr<std::vector<std::string>>;

std::unique_ptr<ModuleInputDevice> moduleMicrophone(const std::string& path, const Said& said) {
    return std::make_unique<ModuleInputDevice>(
        path, [said](const std::string& line) { said->push_back(line); });
}

template <typename Condition> bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SdlCapture, RecordsThePreparedTakeFrameForFrame) {
    TempFolder folder;
    const std::vector<float> prepared = preparedTake();
    const auto input = folder.path() / "microphone.raw";
    {
        std::ofstream out(input, std::ios::binary);
        out.write(reinterpret_cast<const char*>(prepared.data()),
                  static_cast<std::streamsize>(prepared.size() * sizeof(float)));
    }
    Environment environment;
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILEIN", input.string());
    // A buffer every millisecond rather than every 11: the take comes in faster than it would
    // be spoken.
    environment.set("SDL_DISKAUDIODELAY", "1");

    const Said said = std::make_shared<std::vector<std::string>>();
    TakeRecorder recorder(moduleMicrophone(LEMBER_SOUND_MODULE, said));
    EXPECT_EQ(recorder.microphones().size(), 1u);
    ASSERT_EQ(recorder.start(), std::nullopt);
    ASSERT_TRUE(eventually([&] { return recorder.framesCaptured() >= prepared.size(); }));
    const WaveClip recorded = recorder.stop();
    EXPECT_TRUE(said->empty()) << said->front();

    ASSERT_EQ(recorded.sampleRate, kRate);
    ASSERT_EQ(recorded.channels, 1);
    ASSERT_GE(recorded.samples.size(), prepared.size());
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        ASSERT_EQ(recorded.samples[i], prepared[i]) << "sample " << i;
    }
    // After the file, the disk driver's silence.
    for (std::size_t i = prepared.size(); i < recorded.samples.size(); ++i) {
        ASSERT_EQ(recorded.samples[i], 0.0f) << "sample " << i;
    }
    ASSERT_TRUE(recorder.pressedAt() && recorder.firstFrameAt());
    EXPECT_LE(*recorder.pressedAt(), *recorder.firstFrameAt());

    // What the studio then offers is the letter, trimmed and levelled, as from the file itself.
    const ProcessedTake fromMicrophone = processTake(recorded);
    const ProcessedTake fromFile = processTake(WaveClip{kRate, 1, prepared});
    EXPECT_TRUE(fromMicrophone.warnings.empty());
    EXPECT_NEAR(fromMicrophone.trimmedFrom, fromFile.trimmedFrom, 0.005);
    EXPECT_NEAR(fromMicrophone.keptSeconds, fromFile.keptSeconds, 0.005);
    EXPECT_NEAR(fromMicrophone.levelDb, fromFile.levelDb, 0.1);
}

TEST(SdlCapture, ATakeClosedWhileItRunsLeavesTheMicrophoneFreeForTheNext) {
    Environment environment;
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILEIN", "/dev/zero");
    environment.set("SDL_DISKAUDIODELAY", "1");
    const Said said = std::make_shared<std::vector<std::string>>();
    for (int take = 0; take < 2; ++take) {
        SCOPED_TRACE(take);
        TakeRecorder recorder(moduleMicrophone(LEMBER_SOUND_MODULE, said));
        ASSERT_EQ(recorder.start(), std::nullopt);
        ASSERT_TRUE(eventually([&] { return recorder.framesCaptured() > 4096; }));
        // Gone with the take still running, as when the studio is closed mid-take.
    }
    EXPECT_TRUE(said->empty()) << said->front();
}

TEST(SdlCapture, WithoutACaptureDriverThereIsNoMicrophone) {
    Environment environment;
    environment.set("SDL_AUDIODRIVER", "dummy");
    const Said said = std::make_shared<std::vector<std::string>>();
    TakeRecorder recorder(moduleMicrophone(LEMBER_SOUND_MODULE, said));
    EXPECT_TRUE(recorder.microphones().empty());
    EXPECT_EQ(recorder.start(), std::string(kStudioTexts.noMicrophone));
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(said->empty()) << said->front();
}

TEST(SdlCapture, AModuleWithoutAMicrophoneIsToldOnceAndGivesNone) {
    const TempFolder folder;
    const struct {
        const char* name;
        std::string path;
        const char* reasonPart;
    } cases[] = {
        {"missing", (folder.path() / "sdl-sound.so").string(), "No such file"},
        {"without the entry point", LEMBER_NULL_MODULE, "has no lemberMakeInputDeviceV1"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Said said = std::make_shared<std::vector<std::string>>();
        TakeRecorder recorder(moduleMicrophone(test.path, said));
        EXPECT_TRUE(recorder.microphones().empty());
        EXPECT_EQ(recorder.start(), std::string(kStudioTexts.noMicrophone));
        ASSERT_EQ(said->size(), 1u);
        EXPECT_NE(said->front().find(test.reasonPart), std::string::npos) << said->front();
        EXPECT_NE(said->front().find(test.path), std::string::npos) << said->front();
    }
}

TEST(SdlCapture, TheModuleIsLoadedOnlyWhenTheMicrophonesAreFirstWanted) {
    const auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        const std::string text((std::istreambuf_iterator<char>(maps)),
                               std::istreambuf_iterator<char>());
        return text.find("sdl-sound") != std::string::npos;
    };
    if (mapped()) {
        GTEST_SKIP() << "another test of this process loaded the module first";
    }
    Environment environment;
    environment.set("SDL_AUDIODRIVER", "dummy");
    const Said said = std::make_shared<std::vector<std::string>>();
    TakeRecorder recorder(moduleMicrophone(LEMBER_SOUND_MODULE, said));
    EXPECT_FALSE(mapped());
    recorder.microphones();
    EXPECT_TRUE(mapped());
}

} // namespace
} // namespace lember
