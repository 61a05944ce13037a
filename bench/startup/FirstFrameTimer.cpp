#include "bench/startup/FirstFrameTimer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lember::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kEndTimeout = std::chrono::seconds(3);

// A window may be gone by the time a request about it arrives; that is expected here and must
// not end the harness, which Xlib's default handler would do.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double milliseconds(const timeval& time) {
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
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

// Ends the child and collects its resource use.
void end(pid_t child, rusage& usage) {
    int status = 0;
    kill(child, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kEndTimeout;
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            return;
        }
        usleep(1000);
    }
}

} // namespace

FirstFrameTimer::FirstFrameTimer(const std::string& displayName) : displayName_(displayName) {
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(displayName.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to display " + displayName);
    }
    int errorBase = 0;
    if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
        throw std::runtime_error("display " + displayName + " has no Damage extension");
    }
    int major = 1;
    int minor = 1;
    XDamageQueryVersion(display_, &major, &minor);
    netWmPid_ = XInternAtom(display_, "_NET_WM_PID", False);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

FirstFrameTimer::~FirstFrameTimer() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

LaunchResult FirstFrameTimer::launch(const std::string& program,
                                     std::chrono::milliseconds timeout) {
    LaunchResult result;
    ScratchHome home;
    const std::vector<std::string> environment = childEnvironment(displayName_, home);
    XSync(display_, True); // drop what earlier starts left in the queue

    std::map<Window, Damage> watched;
    std::set<Window> mapped;
    std::optional<Clock::time_point> mappedAt;
    std::optional<Clock::time_point> firstFrameAt;

    // Whether a mapped window belongs to the child. A window without _NET_WM_PID counts as the
    // child's: the display is ours, nobody else draws on it.
    auto ownedByChild = [&](Window window, pid_t child) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, netWmPid_, 0, 1, False, XA_CARDINAL, &type,
                               &format, &count, &remaining, &data) != Success ||
            data == nullptr) {
            return true;
        }
        const bool owned = count != 1 || format != 32 ||
                           static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == child;
        XFree(data);
        return owned;
    };

    const Clock::time_point startedAt = Clock::now();
    const pid_t child = start(program, environment, home.home());
    if (child < 0) {
        result.failure = "cannot fork";
        return result;
    }
    const Clock::time_point deadline = startedAt + timeout;

    rusage usage{};
    int status = 0;
    bool exited = false;
    const Window root = DefaultRootWindow(display_);
    while (!firstFrameAt) {
        while (XPending(display_) > 0 && !firstFrameAt) {
            XEvent event;
            XNextEvent(display_, &event);
            const Clock::time_point now = Clock::now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect) {
                const Window window = event.xcreatewindow.window;
                watched[window] = XDamageCreate(display_, window, XDamageReportNonEmpty);
                XFlush(display_);
            } else if (event.type == MapNotify && event.xmap.event == root &&
                       watched.contains(event.xmap.window) &&
                       ownedByChild(event.xmap.window, child)) {
                mapped.insert(event.xmap.window);
                if (!mappedAt) {
                    mappedAt = now;
                }
            } else if (event.type == DestroyNotify) {
                watched.erase(event.xdestroywindow.window);
                mapped.erase(event.xdestroywindow.window);
            } else if (event.type == damageEventBase_ + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (mapped.contains(damage.drawable)) {
                    firstFrameAt = now;
                }
                XDamageSubtract(display_, damage.damage, None, None);
            }
        }
        if (firstFrameAt) {
            break;
        }
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            exited = true;
            result.failure =
                "ended before its first frame, " +
                (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                   : "signal " + std::to_string(WTERMSIG(status)));
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.failure = mappedAt ? "mapped its window but drew nothing in time"
                                      : "showed no window in time";
            break;
        }
        pollfd watch{ConnectionNumber(display_), POLLIN, 0};
        poll(&watch, 1, static_cast<int>(std::min<long>(left.count(), 20)));
    }

    if (!exited) {
        end(child, usage);
    }
    if (!firstFrameAt) {
        return result;
    }
    result.ok = true;
    result.mappedMs = millisecondsBetween(startedAt, *mappedAt);
    result.firstFrameMs = millisecondsBetween(startedAt, *firstFrameAt);
    result.peakRssMiB = double(usage.ru_maxrss) / 1024.0;
    result.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return result;
}

} // namespace lember::bench
