// A whole session of the real program, on an X display of the test's own, writes nothing: it is
// started with an empty home (the XDG
// folders inside it), a working directory that holds the 62 wave files, and a watched /tmp,
// and a user clicks through learning mode, test mode and the About box and quits from the menu.
// Afterwards every one of those folders, and the program's own data folder, must be exactly as
// before. The folders are read-only, but that proves nothing when the test runs as root, so the
// trees are compared instead. The session runs three times: with an empty runtime folder, with no
// runtime folder named at all, and with an empty one and a sound server that the program reaches
// and that asks for no cookie; nothing is prepared in any.

#include "content/CardLayout.h"
#include "tests/soak/FolderSnapshot.h"
#include "tests/support/DesktopUser.h"
#include "tests/support/VirtualDisplay.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lember {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using test::DesktopUser;
using test::ScreenRect;
using test::XWindow;

constexpr int kClientHeight = 542;
// The score panel's mode buttons, centres in the window's client area.
constexpr ScreenRect kLearningButton{17 + 3 + 10, 259 + 3 + 15, 160, 25};
constexpr ScreenRect kTestButton{17 + 3 + 184, 259 + 3 + 15, 160, 25};
// The About box's OK button, in the dialog.
constexpr ScreenRect kAboutOkButton{133, 223, 75, 25};

// The folders one session runs in; all removed afterwards.
struct SessionFolders {
    explicit SessionFolders(const fs::path& under) {
        std::string pattern = (under / "no-writes-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make " + pattern);
        }
        root = pattern;
        for (const fs::path& folder : {home(), work(), runtime(), tmp()}) {
            fs::create_directories(folder);
        }
        // A runtime folder as a login session has it, with nothing prepared in it: in particular
        // no sound server's folder, which the sound server's client library would otherwise make.
        chmod(runtime().c_str(), 0700);
    }
    ~SessionFolders() {
        std::error_code ignored;
        for (const fs::path& folder : {home(), work()}) {
            fs::permissions(folder, fs::perms::owner_all, ignored);
        }
        fs::remove_all(root, ignored);
    }
    fs::path home() const { return root / "home"; }
    fs::path work() const { return root / "work"; }
    fs::path runtime() const { return root / "runtime"; }
    fs::path tmp() const { return root / "tmp"; }

    fs::path root;
};

// The runtime folder the program is given: an empty one, or none at all, as under su, sudo or cron;
// or an empty one and a sound server the program reaches, which takes anyone without a cookie.
enum class RuntimeFolder { Empty, Unset, EmptyWithSoundServer };

// A sound server of the test's own with a null sink, its socket and home in a folder apart from
// the program's, so that what the server writes is not counted. Running() is false when the
// server did not start.
class PrivateSoundServer {
public:
    PrivateSoundServer() {
        std::string pattern = (fs::current_path() / "sound-server-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        const fs::path script = folder_ / "server.pa";
        {
            std::ofstream out(script);
            out << "load-module module-null-sink sink_name=quiet\n"
                   "set-default-sink quiet\n"
                   "load-module module-native-protocol-unix socket="
                << socket().string() << " auth-anonymous=1\n";
        }
        const std::string home = "HOME=" + folder_.string();
        const std::string runtime = "XDG_RUNTIME_DIR=" + folder_.string();
        const std::string config = "XDG_CONFIG_HOME=" + folder_.string();
        server_ = fork();
        if (server_ == 0) {
            putenv(const_cast<char*>(home.c_str()));
            putenv(const_cast<char*>(runtime.c_str()));
            putenv(const_cast<char*>(config.c_str()));
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--log-target=stderr", "--log-level=0", "-F", script.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; tries < 500 && server_ > 0 && !fs::exists(socket()); ++tries) {
            std::this_thread::sleep_for(milliseconds(10));
        }
    }
    ~PrivateSoundServer() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        std::error_code ignored;
        if (!folder_.empty()) {
            fs::remove_all(folder_, ignored);
        }
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool running() const { return server_ > 0 && fs::exists(socket()); }
    fs::path socket() const { return folder_ / "native"; }

private:
    fs::path folder_;
    pid_t server_ = -1;
};

std::vector<std::string> sessionEnvironment(const SessionFolders& folders, RuntimeFolder runtime,
                                            const std::string& displayName,
                                            const PrivateSoundServer* server) {
    const std::set<std::string> replaced{"DISPLAY",         "HOME",          "XDG_CONFIG_HOME",
                                         "XDG_CACHE_HOME",  "XDG_DATA_HOME", "XDG_STATE_HOME",
                                         "XDG_RUNTIME_DIR", "TMPDIR",        "QT_QPA_PLATFORM",
                                         "WAYLAND_DISPLAY", "LSAN_OPTIONS",  "PULSE_SERVER",
                                         "SDL_AUDIODRIVER", "PULSE_COOKIE"};
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (!replaced.contains(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    const std::string home = folders.home().string();
    variables.push_back("DISPLAY=" + displayName);
    variables.push_back("HOME=" + home);
    variables.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    variables.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    variables.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    variables.push_back("XDG_STATE_HOME=" + home + "/.local/state");
    if (runtime != RuntimeFolder::Unset) {
        variables.push_back("XDG_RUNTIME_DIR=" + folders.runtime().string());
    }
    if (server != nullptr) {
        variables.push_back("PULSE_SERVER=unix:" + server->socket().string());
        variables.push_back("SDL_AUDIODRIVER=pulseaudio");
    }
    variables.push_back("TMPDIR=" + folders.tmp().string());
    // In the sanitizer build the program checks for leaks when it ends; what system libraries
    // keep for the whole process is left out.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    variables.push_back("LSAN_OPTIONS=" +
                        (leakOptions != nullptr ? std::string(leakOptions) + ":" : std::string()) +
                        "suppressions=" LEMBER_LEAK_SUPPRESSIONS ":print_suppressions=0");
    return variables;
}

// A view of /tmp for the program in which whatever it writes there lands in a folder of the
// test's instead: an overlay on /tmp in a mount namespace of the program's own, whose upper layer
// lies outside /tmp. Needs root and mount namespaces; Usable() says whether this system has both.
class TmpOverlay {
public:
    TmpOverlay() {
        std::string pattern = "/dev/shm/lember-no-writes-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        base_ = pattern;
        fs::create_directories(writes());
        fs::create_directories(base_ / "work");
        options_ =
            "lowerdir=/tmp,upperdir=" + writes().string() + ",workdir=" + (base_ / "work").string();
        const pid_t probe = fork();
        if (probe == 0) {
            _exit(enter() ? 0 : 1);
        }
        int status = 0;
        waitpid(probe, &status, 0);
        usable_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~TmpOverlay() {
        std::error_code ignored;
        if (!base_.empty()) {
            fs::remove_all(base_, ignored);
        }
    }
    TmpOverlay(const TmpOverlay&) = delete;
    TmpOverlay& operator=(const TmpOverlay&) = delete;

    bool usable() const { return usable_; }
    // Every file the program created or changed under /tmp, at its path below /tmp.
    fs::path writes() const { return base_ / "writes"; }

    // Puts the calling process into its own mount namespace with the overlay on /tmp.
    bool enter() const {
        return unshare(CLONE_NEWNS) == 0 &&
               mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("overlay", "/tmp", "overlay", 0, options_.c_str()) == 0;
    }

private:
    fs::path base_;
    std::string options_;
    bool usable_ = false;
};

pid_t startProgram(const SessionFolders& folders, RuntimeFolder runtime, const TmpOverlay& tmp,
                   const std::string& displayName, const PrivateSoundServer* server) {
    const std::vector<std::string> environment =
        sessionEnvironment(folders, runtime, displayName, server);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    std::string program = LEMBER_PROGRAM;
    std::vector<char*> argv{program.data(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        if ((tmp.usable() && !tmp.enter()) || chdir(folders.work().c_str()) != 0) {
            _exit(126);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// Waits for the program to end by itself; ends it when it does not. Returns its wait status.
int waitForExit(pid_t child, milliseconds timeout, bool& endedByItself) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            endedByItself = false;
            return status;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    endedByItself = true;
    return status;
}

class Session {
public:
    Session(DesktopUser& user, pid_t program) : user_(user), program_(program) {}

    bool start() {
        window_ = user_.waitForNewWindow(program_, false, seconds(30));
        if (window_ == 0) {
            return fail("no main window mapped");
        }
        if (!user_.waitUntilShownAndQuiet(window_, milliseconds(300), seconds(10))) {
            return fail("main window not drawn");
        }
        const ScreenRect frame = user_.geometry(window_);
        menuHeight_ = frame.height - kClientHeight;
        client_ = {frame.x, frame.y + menuHeight_, frame.width, kClientHeight};
        return menuHeight_ > 0 || fail("no menu bar above the client area");
    }

    // Clicks the centre of `rect`, given in the client area, and lets the window settle: nothing
    // drawn for `quiet`.
    void clickInClient(ScreenRect rect, milliseconds quiet = milliseconds(200)) {
        user_.click(client_.x + rect.x + rect.width / 2, client_.y + rect.y + rect.height / 2);
        user_.waitUntilDrawnAndQuiet(window_, quiet, seconds(10));
    }
    // A wrong answer's cue (half a second) swallows the clicks made while it plays, and the window
    // draws nothing new until it ends: the next click waits for longer than the cue.
    void clickLetter(LetterNumber n) {
        const Rect button = letterButtonRect(n);
        clickInClient({button.x, button.y, button.width, button.height}, milliseconds(1000));
    }

    // Opens the first menu ("Файл") with a click on its title; with `toHelp`, moves on to the
    // second ("Справка") with the arrow key. Returns the open menu's window.
    XWindow openMenu(bool toHelp) {
        user_.click(client_.x + 20, client_.y - menuHeight_ / 2);
        XWindow menu = user_.waitForNewWindow(program_, true, seconds(10));
        if (menu != 0 && toHelp) {
            // The popup takes the keyboard only once it is up: a key pressed as it maps goes to
            // the main window and is lost. Drawn is not always up on a loaded machine, so a key
            // that opened nothing is pressed again.
            user_.waitUntilShownAndQuiet(menu, milliseconds(100), seconds(10));
            menu = 0;
            for (int attempt = 0; attempt < 3 && menu == 0; ++attempt) {
                user_.pressKey("Right");
                menu = user_.waitForNewWindow(program_, true, seconds(4));
            }
        }
        if (menu != 0) {
            user_.waitUntilShownAndQuiet(menu, milliseconds(100), seconds(10));
        } else {
            fail(toHelp ? "menu Справка not opened" : "menu Файл not opened");
        }
        return menu;
    }
    // The help menu holds a single item: a click in the menu's middle chooses it.
    void chooseOnlyItem(XWindow menu) {
        const ScreenRect box = user_.geometry(menu);
        user_.click(box.x + box.width / 2, box.y + box.height / 2);
    }
    // The file menu's last item is the exit: a click a few pixels above the menu's bottom edge,
    // inside its frame, chooses it.
    void chooseLastItem(XWindow menu) {
        const ScreenRect box = user_.geometry(menu);
        user_.click(box.x + box.width / 2, box.y + box.height - 8);
    }

    // Shows the About box from the menu and closes it with its OK button.
    bool showAndCloseAbout() {
        const XWindow menu = openMenu(true);
        if (menu == 0) {
            return false;
        }
        chooseOnlyItem(menu);
        const XWindow about = user_.waitForNewWindow(program_, false, seconds(10));
        if (about == 0) {
            return fail("no About box mapped");
        }
        if (!user_.waitUntilShownAndQuiet(about, milliseconds(200), seconds(10))) {
            return fail("About box not drawn");
        }
        const ScreenRect box = user_.geometry(about);
        user_.click(box.x + kAboutOkButton.x + kAboutOkButton.width / 2,
                    box.y + kAboutOkButton.y + kAboutOkButton.height / 2);
        return user_.waitForWindowGone(about, seconds(10)) || fail("About box not closed by OK");
    }

    bool quit() {
        const XWindow menu = openMenu(false);
        if (menu == 0) {
            return false;
        }
        chooseLastItem(menu);
        return true;
    }

    // The first step that went wrong, empty when none did.
    const std::string& failure() const { return failure_; }

private:
    bool fail(const char* what) {
        if (failure_.empty()) {
            failure_ = what;
        }
        return false;
    }

    std::string failure_;
    DesktopUser& user_;
    pid_t program_;
    XWindow window_ = 0;
    int menuHeight_ = 0;
    ScreenRect client_;
};

class NoWritesTest : public ::testing::TestWithParam<RuntimeFolder> {};

TEST_P(NoWritesTest, WholeSessionLeavesEveryFolderAsItWas) {
    const test::VirtualDisplay display;
    DesktopUser user(display.name());
    SessionFolders folders(fs::current_path());
    const fs::path sounds = fs::path(LEMBER_DATA_DIR) / "sounds";
    for (const fs::directory_entry& sound : fs::directory_iterator(sounds)) {
        fs::copy_file(sound.path(), folders.work() / sound.path().filename());
    }
    fs::permissions(folders.home(), fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(folders.work(), fs::perms::owner_read | fs::perms::owner_exec);

    const TmpOverlay tmp;
    std::vector<fs::path> watched{folders.root, LEMBER_DATA_DIR};
    if (tmp.usable()) {
        watched.push_back(tmp.writes());
    } else {
        std::cout << "No overlay on /tmp here: /tmp is checked only through TMPDIR\n";
    }
    std::vector<FolderSnapshot> before;
    before.reserve(watched.size());
    for (const fs::path& folder : watched) {
        before.push_back(takeSnapshot(folder));
    }

    std::optional<PrivateSoundServer> server;
    if (GetParam() == RuntimeFolder::EmptyWithSoundServer) {
        server.emplace();
        ASSERT_TRUE(server->running()) << "the sound server of the test did not start";
    }
    const pid_t program =
        startProgram(folders, GetParam(), tmp, display.name(), server ? &*server : nullptr);
    ASSERT_GT(program, 0);
    Session session(user, program);
    bool sessionRan = session.start();
    if (sessionRan) {
        session.clickInClient(kLearningButton);
        for (LetterNumber n : {5, 23, 47, 60}) {
            session.clickLetter(n);
        }
        session.clickInClient(kTestButton);
        for (LetterNumber n : {2, 14, 31, 45, 58}) {
            session.clickLetter(n);
        }
        sessionRan = session.showAndCloseAbout() && session.showAndCloseAbout() && session.quit();
    }
    bool endedByItself = false;
    const int status = waitForExit(program, sessionRan ? seconds(20) : seconds(0), endedByItself);

    EXPECT_TRUE(sessionRan) << "the program's windows did not answer as a user expects: "
                            << session.failure();
    EXPECT_TRUE(endedByItself) << "the program did not end from its menu";
    if (endedByItself) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        const std::vector<std::string> changes = differences(before[i], takeSnapshot(watched[i]));
        EXPECT_TRUE(changes.empty())
            << "under " << watched[i] << ": " << ::testing::PrintToString(changes);
    }
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolders, NoWritesTest,
                         ::testing::Values(RuntimeFolder::Empty, RuntimeFolder::Unset,
                                           RuntimeFolder::EmptyWithSoundServer),
                         [](const ::testing::TestParamInfo<RuntimeFolder>& info) {
                             switch (info.param) {
                             case RuntimeFolder::Empty:
                                 return "EmptyRuntimeFolder";
                             case RuntimeFolder::Unset:
                                 return "NoRuntimeFolder";
                             case RuntimeFolder::EmptyWithSoundServer:
                                 return "ReachableSoundServer";
                             }
                             return "";
                         });

} // namespace
} // namespace lember
