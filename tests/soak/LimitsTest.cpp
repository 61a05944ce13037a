// The real program on an X display of the test's own, started under a limit on its address space
// that leaves the system unable to give it some or all of the threads it asks for (the ones it
// draws large images with, the sound player's, the sound device's): it either answers a user's
// clicks, its window drawn, or ends at once with one line saying why. It never hangs.

#include "content/CardLayout.h"
#include "tests/support/DesktopUser.h"
#include "tests/support/VirtualDisplay.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lember {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using test::DesktopUser;
using test::XWindow;

constexpr int kClientHeight = 542;
// The learning-mode button's centre, in the window's client area.
constexpr int kLearningX = 17 + 3 + 10 + 80;
constexpr int kLearningY = 259 + 3 + 15 + 12;

struct Limit {
    const char* name;
    rlim_t addressSpaceMiB;
};

void PrintTo(const Limit& limit, std::ostream* out) {
    *out << limit.name;
}

class LimitsTest : public ::testing::TestWithParam<Limit> {};

TEST_P(LimitsTest, ProgramAnswersOrEndsWithASentence) {
    const test::VirtualDisplay display;
    DesktopUser user(display.name());
    const fs::path errors =
        fs::current_path() / (std::string("limits-") + GetParam().name + ".err");
    const pid_t program = fork();
    if (program == 0) {
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (err < 0 || dup2(err, STDERR_FILENO) < 0) {
            _exit(126);
        }
        const rlimit limit{GetParam().addressSpaceMiB << 20, GetParam().addressSpaceMiB << 20};
        setrlimit(RLIMIT_AS, &limit);
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("WAYLAND_DISPLAY");
        execl(LEMBER_PROGRAM, LEMBER_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(program, 0);

    const XWindow window = user.waitForNewWindow(program, false, seconds(30));
    int status = 0;
    if (window == 0) {
        // No window: the program must have ended by itself, with its one line.
        const auto deadline = std::chrono::steady_clock::now() + seconds(10);
        pid_t ended = 0;
        while ((ended = waitpid(program, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(20));
        }
        if (ended == 0) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
        }
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        fs::remove(errors);
        ASSERT_NE(ended, 0) << "no window and no end: the program hangs";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
        EXPECT_NE(said.find("lember: "), std::string::npos) << said;
        return;
    }
    const bool shown = user.waitUntilShownAndQuiet(window, milliseconds(300), seconds(15));
    const test::ScreenRect frame = user.geometry(window);
    const int menuHeight = frame.height - kClientHeight;
    const Rect letter = letterButtonRect(23);
    bool answered = false;
    if (shown) {
        user.click(frame.x + kLearningX, frame.y + menuHeight + kLearningY);
        user.waitUntilDrawnAndQuiet(window, milliseconds(200), seconds(10));
        user.click(frame.x + letter.x + letter.width / 2,
                   frame.y + menuHeight + letter.y + letter.height / 2);
        answered = user.waitUntilDrawnAndQuiet(window, milliseconds(200), seconds(10));
    }
    const bool ended = waitpid(program, &status, WNOHANG) == program;
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    fs::remove(errors);
    EXPECT_FALSE(ended) << "the program ended, wait status " << status << ": " << said;
    EXPECT_TRUE(shown) << "the window was never drawn: " << said;
    EXPECT_TRUE(answered) << "the window did not answer a click: " << said;
}

INSTANTIATE_TEST_SUITE_P(AddressSpace, LimitsTest,
                         ::testing::Values(Limit{"Of120MiB", 120}, Limit{"Of200MiB", 200},
                                           Limit{"Of400MiB", 400}),
                         [](const ::testing::TestParamInfo<Limit>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace lember
