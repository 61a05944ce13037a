// The player on a device from a sound module: the program's own SDL module, and modules that
// cannot serve, after which the player goes on silent with the same timing and says so once.

#include "sound/ClipPlayer.h"
#include "sound/ModuleOutputDevice.h"
#include "tests/sound/TempFolder.h"
#include "tests/support/wave/WaveFixtures.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace lember {
namespace {

using Clock = std::chrono::steady_clock;

// Lines said, in place of standard error.
using Said = std::shared_ptr<std::vector<std::string>>;

ModuleOutputDevice::MessageSink recordInto(const Said& said) {
    return [said](const std::string& line) { said->push_back(line); };
}

// Called on the player's thread, which has ended by the time the lines are read.
std::unique_ptr<ClipPlayer> playerOn(const std::string& modulePath, const Said& said,
                                     const TempFolder& sounds) {
    return std::make_unique<ClipPlayer>(
        std::make_unique<ModuleOutputDevice>(modulePath, recordInto(said)),
        SoundFolders{{sounds.path()}}, recordInto(said));
}

TEST(SoundModule, TheProgramsModuleGivesThePlayerItsSdlDevice) {
    TempFolder sounds;
    TempFolder::write(sounds.path() / "1z4.wav", fixtures::constantWave(0.5, 0.1));
    const Said said = std::make_shared<std::vector<std::string>>();
    {
        const auto player = playerOn(LEMBER_SOUND_MODULE, said, sounds);
        // The tests run SDL on its silent driver, which keeps time like a real device.
        EXPECT_EQ(player->device().driver, "dummy");
        EXPECT_GT(player->device().sampleRate, 0);
        player->play("1z4.wav", PlayMode::Synchronous);
        EXPECT_EQ(player->playbackProgress().clipsFinished, 1u);
    }
    EXPECT_TRUE(said->empty()) << said->front();
}

struct UnusableModule {
    std::string name;
    // Makes the module in `folder` and gives its path.
    std::string (*make)(const TempFolder& folder);
    std::string reasonPart; // a part of what is said about it
};

// The program's own module cut to `keep` of its bytes, at `name` in `folder`.
std::string cutShort(const TempFolder& folder, const char* name,
                     std::uintmax_t (*keep)(std::uintmax_t whole)) {
    std::ifstream in(LEMBER_SOUND_MODULE, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(static_cast<std::size_t>(keep(bytes.size())));
    const auto path = folder.path() / name;
    TempFolder::write(path, bytes);
    return path.string();
}

std::vector<UnusableModule> unusableModules() {
    return {
        {"Missing", [](const TempFolder& folder) { return (folder.path() / "none.so").string(); },
         "No such file"},
        {"NotALibrary",
         [](const TempFolder& folder) {
             const auto path = folder.path() / "text.so";
             TempFolder::write(path, std::string_view("not a library\n"));
             return path.string();
         },
         "is not a shared library"},
        // Cut short, the loader would map pages past the file's end and die of SIGBUS on them.
        {"CutTo4KiB",
         [](const TempFolder& folder) {
             return cutShort(folder, "4k.so",
                             [](std::uintmax_t) -> std::uintmax_t { return 4096; });
         },
         "is cut short"},
        {"CutToATenth",
         [](const TempFolder& folder) {
             return cutShort(folder, "tenth.so", [](std::uintmax_t whole) { return whole / 10; });
         },
         "is cut short"},
        {"CutToHalf",
         [](const TempFolder& folder) {
             return cutShort(folder, "half.so", [](std::uintmax_t whole) { return whole / 2; });
         },
         "is cut short"},
        // The loader would wait for a writer for ever, holding its lock.
        {"Fifo",
         [](const TempFolder& folder) {
             const auto path = folder.path() / "fifo.so";
             mkfifo(path.c_str(), 0600);
             return path.string();
         },
         "is not a regular file"},
        // A library every process has, without the entry point.
        {"WithoutTheEntryPoint", [](const TempFolder&) { return std::string("libm.so.6"); },
         "has no lemberMakeOutputDeviceV1"},
        {"ThatMakesNoDevice", [](const TempFolder&) { return std::string(LEMBER_NULL_MODULE); },
         "made no output device"},
    };
}

void PrintTo(const UnusableModule& module, std::ostream* out) {
    *out << module.name;
}

class UnusableSoundModule : public testing::TestWithParam<UnusableModule> {};

TEST_P(UnusableSoundModule, LeavesThePlayerSilentWithTheSameTimingAndIsToldOnce) {
    TempFolder folder;
    TempFolder::write(folder.path() / "1z4.wav", fixtures::constantWave(0.5, 0.3));
    const std::string path = GetParam().make(folder);
    const Said said = std::make_shared<std::vector<std::string>>();
    {
        const auto player = playerOn(path, said, folder);
        EXPECT_EQ(player->device().driver, "");
        // A synchronous sound still lasts its length, and a missing one the alert's.
        const Clock::time_point before = Clock::now();
        player->play("1z4.wav", PlayMode::Synchronous);
        EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(300));
        player->play("1Error.wav", PlayMode::Synchronous);
        player->play("1z4.wav", PlayMode::Asynchronous);
    }
    ASSERT_EQ(said->size(), 1u);
    const std::string& line = said->front();
    EXPECT_EQ(line.rfind("sound module " + path + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().reasonPart), std::string::npos) << line;
    const std::string ending = "; playing no sound";
    EXPECT_TRUE(line.ends_with(ending)) << line;
}

INSTANTIATE_TEST_SUITE_P(Modules, UnusableSoundModule, testing::ValuesIn(unusableModules()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace lember
