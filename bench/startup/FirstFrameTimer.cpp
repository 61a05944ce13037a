#include "bench/startup/FirstFrameTimer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lember::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kEndTimeout = std::chrono::seconds(3);
constexpr auto kSoundPoll = std::chrono::milliseconds(2);
// SDL names the thread that feeds a playback device "SDLAudioP" followed by the device's number.
constexpr std::string_view kSdlPlaybackThread = "SDLAudioP";

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::filesystem::path procFolder(pid_t pid) {
    return std::filesystem::path("/proc") / std::to_string(pid);
}

// The process's peak resident memory so far (VmHWM), in MiB; 0 when it cannot be read.
double peakResidentMiB(pid_t pid) {
    std::ifstream status(procFolder(pid) / "status");
    const std::string_view key = "VmHWM:";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) {
            return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0; // given in kB
        }
    }
    return 0;
}

// The CPU time the process's threads have used so far, in milliseconds: the first field of each
// thread's schedstat is the time it has run, in nanoseconds. A thread that has already ended is
// not counted; the programs measured here end none before their first frame.
double cpuMilliseconds(pid_t pid) {
    double nanoseconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(procFolder(pid) / "task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ran = 0;
        if (schedstat >> ran) {
            nanoseconds += ran;
        }
    }
    return nanoseconds / 1e6;
}

bool hasThreadNamed(pid_t pid, std::string_view prefix) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(procFolder(pid) / "task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// A fresh home and working directory for one start, removed afterwards.
class ScratchHome {
public:
    ScratchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lember-start-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        root_ = pattern;
        std::filesystem::create_directories(home());
        std::filesystem::create_directories(runtime());
        chmod(runtime().c_str(), 0700);
    }
    ~ScratchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    // Makes ALSA's null plugin the default device for programs started in this home.
    void useAlsaNullDevice() const {
        std::ofstream(home() / ".asoundrc") << "pcm.!default { type null }\n";
    }

    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path runtime() const { return root_ / "runtime"; }

private:
    std::filesystem::path root_;
};

// The harness's own environment with the display, the home and the XDG folders replaced, and
// anything that would steer Qt away from X removed.
std::vector<std::string> childEnvironment(const std::string& displayName, const ScratchHome& home) {
    const std::set<std::string> replaced{
        "DISPLAY",        "HOME",           "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
        "XDG_DATA_HOME",  "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
        "WAYLAND_DISPLAY"};
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (!replaced.contains(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    const std::string homePath = home.home().string();
    variables.push_back("DISPLAY=" + displayName);
    variables.push_back("HOME=" + homePath);
    variables.push_back("XDG_CONFIG_HOME=" + homePath + "/.config");
    variables.push_back("XDG_CACHE_HOME=" + homePath + "/.cache");
    variables.push_back("XDG_DATA_HOME=" + homePath + "/.local/share");
    variables.push_back("XDG_STATE_HOME=" + homePath + "/.local/state");
    variables.push_back("XDG_RUNTIME_DIR=" + home.runtime().string());
    return variables;
}

pid_t start(const std::string& program, const std::vector<std::string>& environment,
            const std::filesystem::path& workingFolder) {
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};

    const pid_t child = fork();
    if (child == 0) {
        // What the program prints (its libraries' complaints about a missing sound server, say)
        // would only get in the way of the figures.
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0 || dup2(nowhere, STDERR_FILENO) < 0 ||
            chdir(workingFolder.c_str()) != 0) {
            _exit(126);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// Ends the child and reaps it.
void end(pid_t child) {
    int status = 0;
    kill(child, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kEndTimeout;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return;
        }
        usleep(1000);
    }
}

} // namespace

LaunchResult FirstFrameTimer::launch(const std::string& program, std::chrono::milliseconds timeout,
                                     std::chrono::milliseconds soundTimeout,
                                     const std::vector<std::chrono::milliseconds>& laterMoments) {
    LaunchResult result;
    ScratchHome home;
    if (alsaNullDevice_) {
        home.useAlsaNullDevice();
    }
    const std::vector<std::string> environment = childEnvironment(display_.displayName(), home);
    display_.pump(std::chrono::milliseconds(0)); // take in what earlier starts left in the queue

    const Clock::time_point startedAt = Clock::now();
    const pid_t child = start(program, environment, home.home());
    if (child < 0) {
        result.failure = "cannot fork";
        return result;
    }
    const Clock::time_point deadline = startedAt + timeout;

    int status = 0;
    bool exited = false;
    test::FirstFrame first;
    // The moment taken as the first frame.
    const auto frameAt = [&]() -> const std::optional<Clock::time_point>& {
        return wholeWindow_ ? first.wholeDrawnAt : first.drawnAt;
    };
    while (!frameAt()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.failure = !first.mappedAt ? "showed no window in time"
                             : first.drawnAt ? "drew its window only in part in time"
                                             : "mapped its window but drew nothing in time";
            break;
        }
        display_.pump(std::min(left, std::chrono::milliseconds(20)));
        first = display_.firstFrameOf(child);
        if (!frameAt() && waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            result.failure =
                "ended before its first frame, " +
                (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                   : "signal " + std::to_string(WTERMSIG(status)));
            break;
        }
    }

    if (exited) {
        return result;
    }
    if (frameAt()) {
        result.peakRssMiB = peakResidentMiB(child);
        result.cpuMs = cpuMilliseconds(child);
        if (soundTimeout.count() > 0) {
            const Clock::time_point moved = Clock::now();
            display_.moveInto(first.window);
            const Clock::time_point soundDeadline = moved + soundTimeout;
            while (Clock::now() < soundDeadline) {
                if (hasThreadNamed(child, kSdlPlaybackThread)) {
                    result.soundReadyMs = millisecondsBetween(moved, Clock::now());
                    result.soundOpenPeakRssMiB = peakResidentMiB(child);
                    break;
                }
                std::this_thread::sleep_for(kSoundPoll);
            }
        }
        for (const std::chrono::milliseconds moment : laterMoments) {
            std::this_thread::sleep_until(*frameAt() + moment);
            result.laterPeakRssMiB.push_back(peakResidentMiB(child));
            result.laterCpuMs.push_back(cpuMilliseconds(child));
        }
    }
    end(child);
    if (!frameAt()) {
        return result;
    }
    result.ok = true;
    result.mappedMs = millisecondsBetween(startedAt, *first.mappedAt);
    result.firstFrameMs = millisecondsBetween(startedAt, *frameAt());
    result.firstDrawnMs =
        first.drawnAt ? millisecondsBetween(startedAt, *first.drawnAt) : result.firstFrameMs;
    return result;
}

} // namespace lember::bench
