#pragma once

// A user at an X display, for tests and benchmarks of the real program: it sees which windows a
// process maps and when they are drawn into (through the Damage extension, without any help from
// the program), and it moves the pointer, clicks and presses keys through the XTest extension, so
// the program receives the same input as from a real mouse and keyboard.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

typedef struct _XDisplay Display;

namespace lember::test {

using XWindow = unsigned long;

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// When a process's first top-level window was mapped, when it was first drawn into while mapped,
// and when every one of its pixels had been drawn since it was last mapped, as the display
// reported them. The last tells a program that paints its window piece by piece, as a Win32
// program under Wine does (the menu bar first, then each control and the window's own paint, as
// each is flushed to the X window), from one that shows its frame whole: the first draw of such a
// window may be no more than its menu bar.
struct FirstFrame {
    XWindow window = 0; // the first one mapped
    std::optional<std::chrono::steady_clock::time_point> mappedAt;
    std::optional<std::chrono::steady_clock::time_point> drawnAt;
    std::optional<std::chrono::steady_clock::time_point> wholeDrawnAt;
};

class DesktopUser {
public:
    // Connects to the display `displayName` (":1"); throws std::runtime_error when it cannot or the
    // display lacks XTest or Damage.
    explicit DesktopUser(const std::string& displayName);
    ~DesktopUser();
    DesktopUser(const DesktopUser&) = delete;
    DesktopUser& operator=(const DesktopUser&) = delete;

    const std::string& displayName() const { return displayName_; }

    // The next window of process `pid` to be mapped from now on (a top-level window or, with
    // popups, also a menu), or 0 when none is mapped within `timeout`.
    XWindow waitForNewWindow(pid_t pid, bool popups, std::chrono::milliseconds timeout);
    // Whether `window` is unmapped or destroyed within `timeout`.
    bool waitForWindowGone(XWindow window, std::chrono::milliseconds timeout);
    // Waits until `window` has been drawn into after this call and then left alone for `quiet`;
    // false when it is not drawn into within `timeout`.
    bool waitUntilDrawnAndQuiet(XWindow window, std::chrono::milliseconds quiet,
                                std::chrono::milliseconds timeout);
    // The same for a window just mapped, counting the draws since it was mapped: a window drawn
    // before waitForNewWindow returned may not be drawn again.
    bool waitUntilShownAndQuiet(XWindow window, std::chrono::milliseconds quiet,
                                std::chrono::milliseconds timeout);

    // Handles whatever the display has sent, waiting up to `wait` for something to arrive.
    void pump(std::chrono::milliseconds wait);
    // What the events handled so far tell of process `pid`'s top-level windows.
    FirstFrame firstFrameOf(pid_t pid) const;

    ScreenRect geometry(XWindow window);
    void click(int screenX, int screenY);
    // Moves the pointer to the middle of `window` and a step on, as a hand on a mouse does: the
    // second move is seen even when the pointer was already in the middle.
    void moveInto(XWindow window);
    // A key by its X keysym name: "Right", "Down", "Return".
    void pressKey(const char* keysymName);

private:
    // Which pixels of a window have been drawn since it was last mapped, from the rectangles of a
    // second damage watch that reports each one.
    struct Coverage {
        unsigned long damage = 0;
        int width = 0;
        int height = 0;
        std::vector<bool> drawn;
        long left = 0; // pixels not drawn yet
        void reset(int newWidth, int newHeight);
        // Marks the rectangle; true when it drew the last pixel left.
        bool mark(int x, int y, int rectWidth, int rectHeight);
    };

    struct Tracked {
        unsigned long damage = 0;
        Coverage coverage;
        bool mapped = false;
        bool popup = false;
        pid_t owner = 0; // from _NET_WM_PID when first mapped; 0 for none
        int draws = 0;
        int drawsAtMap = 0; // draws before it was last mapped
        std::chrono::steady_clock::time_point lastDraw;
        std::optional<std::chrono::steady_clock::time_point> firstMappedAt;
        std::optional<std::chrono::steady_clock::time_point> firstDrawnWhileMappedAt;
        std::optional<std::chrono::steady_clock::time_point> firstWholeDrawnAt;
    };

    pid_t ownerOf(XWindow window);
    // Waits until `window` has more than `drawsBefore` draws and then none for `quiet`.
    bool waitForDrawsThenQuiet(XWindow window, int drawsBefore, std::chrono::milliseconds quiet,
                               std::chrono::milliseconds timeout);

    std::string displayName_;
    Display* display_ = nullptr;
    int damageEventBase_ = 0;
    unsigned long netWmPid_ = 0;
    std::map<XWindow, Tracked> windows_;
    std::map<XWindow, bool> newlyMapped_; // mapped since the last WaitForNewWindow
};

} // namespace lember::test
