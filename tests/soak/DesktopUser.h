#pragma once

// A user at an X display, for tests of the real program: it sees which windows a process maps
// and when they are drawn into, and it moves the pointer, clicks and presses keys through the
// XTest extension, so the program receives the same input as from a real mouse and keyboard.

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>

typedef struct _XDisplay Display;

namespace lember {

using XWindow = unsigned long;

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DesktopUser {
public:
    // Connects to $DISPLAY; throws std::runtime_error when there is none or it lacks XTest or
    // Damage.
    DesktopUser();
    ~DesktopUser();
    DesktopUser(const DesktopUser&) = delete;
    DesktopUser& operator=(const DesktopUser&) = delete;

    const std::string& displayName() const { return displayName_; }

    // The next window of process `pid` to be mapped from now on (a top-level window or, with
    // popups, also a menu), or 0 when none is mapped within `timeout`.
    XWindow waitForNewWindow(pid_t pid, bool popups, std::chrono::milliseconds timeout);
    // Whether `window` is unmapped or destroyed within `timeout`.
    bool waitForWindowGone(XWindow window, std::chrono::milliseconds timeout);
    // Waits until `window` has been drawn into and then left alone for `quiet`; false when it is
    // not drawn into within `timeout`.
    bool waitUntilDrawnAndQuiet(XWindow window, std::chrono::milliseconds quiet,
                                std::chrono::milliseconds timeout);

    ScreenRect geometry(XWindow window);
    void click(int screenX, int screenY);
    // A key by its X keysym name: "Right", "Down", "Return".
    void pressKey(const char* keysymName);

private:
    struct Tracked {
        unsigned long damage = 0;
        bool mapped = false;
        bool popup = false;
        int draws = 0;
        std::chrono::steady_clock::time_point lastDraw;
    };

    // Handles whatever the display has sent, waiting up to `wait` for something to arrive.
    void pump(std::chrono::milliseconds wait);
    pid_t ownerOf(XWindow window);

    std::string displayName_;
    Display* display_ = nullptr;
    int damageEventBase_ = 0;
    unsigned long netWmPid_ = 0;
    std::map<XWindow, Tracked> windows_;
    std::map<XWindow, bool> newlyMapped_; // mapped since the last WaitForNewWindow
};

} // namespace lember
