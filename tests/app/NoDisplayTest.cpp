// The real program started where no display can be opened: whatever the toolkit was asked to
// use, it says so in one line on standard error and exits with status 1, without an abort.
// Started on the offscreen platform it still runs. A copy of the program whose sound module is
// missing runs too, silent, and says so once.

#include "tests/support/DesktopUser.h"
#include "tests/support/VirtualDisplay.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using std::chrono::milliseconds;

// A display number no X server on this machine listens on.
std::string unusedDisplay() {
    for (int number = 3999; number > 3000; --number) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
            // Appended rather than ":" + ..., which GCC 12 at -O3 flags as an overlapping copy.
            std::string display = ":";
            return display.append(std::to_string(number));
        }
    }
    return ":3999";
}

struct ProgramRun {
    bool ended = false; // by itself, within the time allowed
    int status = 0;
    std::string standardError;
};

// Starts `program` with the environment it was given here, the display variables taken out and
// `set` put in, waits up to `allowed` for it to end and ends it when it has not.
ProgramRun runProgram(const std::vector<std::string>& set, milliseconds allowed,
                      std::string program = LEMBER_PROGRAM,
                      const std::function<void(pid_t)>& meanwhile = {}) {
    const std::set<std::string> removed{"DISPLAY",          "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                        "XDG_SESSION_TYPE", "SDL_AUDIODRIVER", "QT_DEBUG_PLUGINS"};
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (!removed.contains(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    variables.insert(variables.end(), set.begin(), set.end());
    variables.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    std::array<int, 2> errors{};
    if (pipe2(errors.data(), O_CLOEXEC) != 0) {
        return {};
    }
    std::vector<char*> argv{program.data(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        dup2(errors[1], STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(errors[1]);
    fcntl(errors[0], F_SETFL, O_NONBLOCK);
    if (meanwhile && child > 0) {
        meanwhile(child);
    }

    ProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + allowed;
    std::array<char, 4096> buffer{};
    while (true) {
        ssize_t got = 0;
        while ((got = read(errors[0], buffer.data(), buffer.size())) > 0) {
            run.standardError.append(buffer.data(), static_cast<std::size_t>(got));
        }
        if (waitpid(child, &run.status, WNOHANG) == child) {
            run.ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    ssize_t got = 0;
    while ((got = read(errors[0], buffer.data(), buffer.size())) > 0) {
        run.standardError.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(errors[0]);
    return run;
}

TEST(NoDisplay, SaysSoInOneLineAndExitsWithOne) {
    const std::string display = "DISPLAY=" + unusedDisplay();
    const std::vector<std::vector<std::string>> environments{
        {},
        {display},
        {"QT_QPA_PLATFORM=xcb"},
        {display, "QT_QPA_PLATFORM=xcb"},
    };
    for (const std::vector<std::string>& environment : environments) {
        const std::string name = ::testing::PrintToString(environment);
        const ProgramRun run = runProgram(environment, milliseconds(30000));
        ASSERT_TRUE(run.ended) << name << ": the program did not end";
        EXPECT_FALSE(WIFSIGNALED(run.status))
            << name << ": ended by signal " << WTERMSIG(run.status);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1)
            << name << ": wait status " << run.status;
        EXPECT_EQ(run.standardError, "lember: no display could be opened\n") << name;
    }
}

// The check stands aside for a platform that needs no display.
TEST(NoDisplay, TheOffscreenPlatformStillStarts) {
    const ProgramRun run = runProgram({"QT_QPA_PLATFORM=offscreen"}, milliseconds(3000));
    EXPECT_FALSE(run.ended) << "ended with wait status " << run.status << ": " << run.standardError;
    EXPECT_EQ(run.standardError.find("no display"), std::string::npos) << run.standardError;
}

// The program's bin/ folder copied into a fresh folder next to a link to the build's data, with no
// modules folder.
class CopyWithoutModules {
public:
    CopyWithoutModules() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lember-no-modules-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
            const std::filesystem::path built = std::filesystem::path(LEMBER_PROGRAM).parent_path();
            std::filesystem::create_directories(root_ / "bin");
            std::filesystem::copy_file(LEMBER_PROGRAM, program());
            std::filesystem::create_directory_symlink(built.parent_path() / "share",
                                                      root_ / "share");
        }
    }
    ~CopyWithoutModules() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    CopyWithoutModules(const CopyWithoutModules&) = delete;
    CopyWithoutModules& operator=(const CopyWithoutModules&) = delete;

    std::string program() const { return (root_ / "bin" / "lember").string(); }
    std::string modulesFolder() const { return (root_ / "lib" / "lember").string(); }

private:
    std::filesystem::path root_;
};

TEST(SoundModule, AProgramWithoutItRunsSilentAndSaysSoOnce) {
    const CopyWithoutModules copy;
    ASSERT_TRUE(std::filesystem::exists(copy.program()));
    ASSERT_FALSE(std::filesystem::exists(copy.modulesFolder()));
    // The module is looked for at the learner's first move, on a display of the test's own.
    const lember::test::VirtualDisplay display;
    lember::test::DesktopUser user(display.name());
    const ProgramRun run =
        runProgram({"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb"}, milliseconds(8000),
                   copy.program(), [&](pid_t child) {
                       if (const lember::test::XWindow window =
                               user.waitForNewWindow(child, false, milliseconds(6000))) {
                           user.moveInto(window);
                       }
                   });
    EXPECT_FALSE(run.ended) << "ended with wait status " << run.status << ": " << run.standardError;

    std::vector<std::string> told;
    std::size_t from = 0;
    for (std::size_t end; (end = run.standardError.find('\n', from)) != std::string::npos;
         from = end + 1) {
        const std::string line = run.standardError.substr(from, end - from);
        if (line.find("sound module") != std::string::npos) {
            told.push_back(line);
        }
    }
    ASSERT_EQ(told.size(), 1u) << run.standardError;
    EXPECT_EQ(told.front().rfind("sound module " + copy.modulesFolder() + "/", 0), 0u)
        << told.front();
    EXPECT_TRUE(told.front().ends_with("; playing no sound")) << told.front();
}

} // namespace
