/*
 * Keeps a record for each window created directly under the root, fed by X events. pump drains the
 * connection and updates mapping, owner, draw counts and times, and each wait method calls pump
 * every 10 ms until its condition holds or its deadline passes. Every window gets two Damage
 * watches. One reports non-empty damage and is cleared after each report, which counts draws. The
 * other reports raw rectangles into a Coverage bitmap until every pixel has been drawn. Input is
 * faked through XTest and followed by XSync, so the server has it before the method returns.
 */
#include "tests/support/DesktopUser.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <poll.h>
#include <stdexcept>

namespace lember::test {
namespace {

using Clock = std::chrono::steady_clock;

// A window may be gone by the time a request about it arrives; that must not end the test, as
// Xlib's default handler would.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

void DesktopUser::Coverage::reset(int newWidth, int newHeight) {
    // Negative sizes become 0. A 0x0 window starts with no pixels left, and mark then always
    // returns false, so such a window is never counted as drawn whole. A 4x3 window starts with
    // left = 12.
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    drawn.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    left = static_cast<long>(drawn.size());
}

bool DesktopUser::Coverage::mark(int x, int y, int rectWidth, int rectHeight) {
    if (left == 0) {
        return false;
    }
    // The rectangle is clipped to the window. For example, x = -2 with a width of 5 in a 4-wide
    // window covers columns 0 to 2.
    const int right = std::min(x + rectWidth, width);
    const int bottom = std::min(y + rectHeight, height);
    for (int row = std::max(y, 0); row < bottom; ++row) {
        for (int column = std::max(x, 0); column < right; ++column) {
            std::vector<bool>::reference pixel =
                drawn[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(column)];
            // Only pixels not yet marked lower `left`, so overlapping rectangles are not counted
            // twice.
            if (!pixel) {
                pixel = true;
                --left;
            }
        }
    }
    return left == 0;
}

DesktopUser::DesktopUser(const std::string& displayName) : displayName_(displayName) {
    // Xlib's error handler serves the whole process. It is installed before the connection opens,
    // so it covers every request made on it.
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(displayName_.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to X display " + displayName_);
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        throw std::runtime_error("the display has no XTest extension");
    }
    // pump needs damageEventBase_ to recognise damage events, whose type is this base plus
    // XDamageNotify.
    if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
        throw std::runtime_error("the display has no Damage extension");
    }
    // Version 1.1 is announced to the server before any Damage request is made.
    major = 1;
    minor = 1;
    XDamageQueryVersion(display_, &major, &minor);
    netWmPid_ = XInternAtom(display_, "_NET_WM_PID", False);
    // SubstructureNotifyMask on the root delivers the create, configure, map, unmap and destroy
    // events of its children. This is how top-level windows are seen without any help from the
    // program.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Makes sure the selection is in effect before the constructor returns, so a window created
    // afterwards is not missed.
    XSync(display_, False);
}

DesktopUser::~DesktopUser() {
    XCloseDisplay(display_);
}

void DesktopUser::pump(std::chrono::milliseconds wait) {
    // Blocks on the socket only when Xlib has nothing queued. A poll timeout simply leaves the
    // loop below with nothing to do.
    if (XPending(display_) == 0) {
        pollfd watch{ConnectionNumber(display_), POLLIN, 0};
        poll(&watch, 1, static_cast<int>(wait.count()));
    }
    const Window root = DefaultRootWindow(display_);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        const Clock::time_point now = Clock::now();
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            Tracked& window = windows_[event.xcreatewindow.window];
            // Both watches are made at creation, so draws before the window is mapped are counted
            // too. override_redirect marks a window as a popup.
            window.popup = event.xcreatewindow.override_redirect;
            window.damage =
                XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
            window.coverage.damage =
                XDamageCreate(display_, event.xcreatewindow.window, XDamageReportRawRectangles);
            window.coverage.reset(event.xcreatewindow.width, event.xcreatewindow.height);
            // Sends the two create requests at once instead of leaving them in Xlib's buffer.
            XFlush(display_);
        } else if (event.type == ConfigureNotify && windows_.contains(event.xconfigure.window)) {
            // A window resized before it was drawn whole is drawn anew at its new size.
            Tracked& window = windows_[event.xconfigure.window];
            if (!window.firstWholeDrawnAt && (event.xconfigure.width != window.coverage.width ||
                                              event.xconfigure.height != window.coverage.height)) {
                window.coverage.reset(event.xconfigure.width, event.xconfigure.height);
            }
        } else if (event.type == MapNotify && windows_.contains(event.xmap.window)) {
            Tracked& window = windows_[event.xmap.window];
            window.mapped = true;
            // This count is the baseline waitUntilShownAndQuiet uses.
            window.drawsAtMap = window.draws;
            if (!window.firstWholeDrawnAt) {
                // Only pixels drawn while mapped count toward a whole frame, so each map before
                // the first whole frame starts the coverage again at the same size. After a whole
                // frame the coverage has been dropped and is not restarted.
                window.coverage.reset(window.coverage.width, window.coverage.height);
            }
            if (!window.firstMappedAt) {
                window.firstMappedAt = now;
                // The owner is read once, at the first map. A later change to _NET_WM_PID is not
                // seen.
                window.owner = ownerOf(event.xmap.window);
            }
            // Unmap and destroy remove the entry again, so waitForNewWindow never returns a window
            // that is no longer mapped.
            newlyMapped_[event.xmap.window] = true;
        } else if (event.type == UnmapNotify && windows_.contains(event.xunmap.window)) {
            windows_[event.xunmap.window].mapped = false;
            newlyMapped_.erase(event.xunmap.window);
        } else if (event.type == DestroyNotify) {
            windows_.erase(event.xdestroywindow.window);
            newlyMapped_.erase(event.xdestroywindow.window);
        } else if (event.type == damageEventBase_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const auto window = windows_.find(damage.drawable);
            // Events still queued from a coverage watch that was already destroyed no longer match
            // coverage.damage, which is 0 by then. They land here and are dropped without being
            // marked.
            if (window != windows_.end() && damage.damage != window->second.damage) {
                // The watch that reports each rectangle keeps its region: nothing to subtract. Once
                // the window has been drawn whole it is dropped, so that a long test does not get
                // every rectangle drawn; what it sent before that is let pass.
                Tracked& tracked = window->second;
                // Rectangles that arrive while the window is unmapped are not marked.
                if (damage.damage == tracked.coverage.damage && tracked.mapped &&
                    tracked.coverage.mark(damage.area.x, damage.area.y, damage.area.width,
                                          damage.area.height)) {
                    tracked.firstWholeDrawnAt = now;
                    XDamageDestroy(display_, tracked.coverage.damage);
                    tracked.coverage = Coverage{};
                }
                continue;
            }
            if (window != windows_.end()) {
                ++window->second.draws;
                window->second.lastDraw = now;
                if (window->second.mapped && !window->second.firstDrawnWhileMappedAt) {
                    window->second.firstDrawnWhileMappedAt = now;
                }
            }
            // The counting watch reports only when its region goes from empty to non-empty.
            // Without this subtract, no later draw would produce another event.
            XDamageSubtract(display_, damage.damage, None, None);
        }
    }
}

pid_t DesktopUser::ownerOf(XWindow window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    pid_t owner = 0;
    // Asks for one 32-bit CARDINAL. Xlib hands format-32 items back as longs in memory, hence the
    // unsigned long read. Any other type, count or a missing property leaves the owner at 0.
    if (XGetWindowProperty(display_, window, netWmPid_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (count == 1 && format == 32) {
            owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return owner;
}

XWindow DesktopUser::waitForNewWindow(pid_t pid, bool popups, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pump(std::chrono::milliseconds(10));
        // The loop erases an entry and returns at once, so the iterator is never used after the
        // erase. std::map visits windows by id, not in the order they were mapped. Windows of
        // other processes stay in the set for later calls.
        for (auto it = newlyMapped_.begin(); it != newlyMapped_.end(); ++it) {
            const XWindow window = it->first;
            // Every key of newlyMapped_ is also in windows_, because entries are only added for
            // tracked windows and are removed on unmap and destroy. So this operator[] adds
            // nothing.
            const Tracked& tracked = windows_[window];
            // Qt's popups carry no _NET_WM_PID; on a display of the test's own, they are the
            // program's.
            if (tracked.popup ? popups : tracked.owner == pid) {
                newlyMapped_.erase(it);
                return window;
            }
        }
    }
    return 0;
}

FirstFrame DesktopUser::firstFrameOf(pid_t pid) const {
    FirstFrame first;
    // Each of the three times is the earliest over the process's non-popup windows, taken
    // separately. `window` is the one mapped first, and drawnAt may belong to a different window.
    for (const auto& [window, tracked] : windows_) {
        if (tracked.popup || tracked.owner != pid) {
            continue;
        }
        if (tracked.firstMappedAt &&
            (!first.mappedAt || *tracked.firstMappedAt < *first.mappedAt)) {
            first.mappedAt = tracked.firstMappedAt;
            first.window = window;
        }
        if (tracked.firstDrawnWhileMappedAt &&
            (!first.drawnAt || *tracked.firstDrawnWhileMappedAt < *first.drawnAt)) {
            first.drawnAt = tracked.firstDrawnWhileMappedAt;
        }
        if (tracked.firstWholeDrawnAt &&
            (!first.wholeDrawnAt || *tracked.firstWholeDrawnAt < *first.wholeDrawnAt)) {
            first.wholeDrawnAt = tracked.firstWholeDrawnAt;
        }
    }
    return first;
}

bool DesktopUser::waitForWindowGone(XWindow window, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pump(std::chrono::milliseconds(10));
        const auto it = windows_.find(window);
        // A window no longer tracked counts as gone, and so does one that is only unmapped.
        if (it == windows_.end() || !it->second.mapped) {
            return true;
        }
    }
    return false;
}

bool DesktopUser::waitUntilDrawnAndQuiet(XWindow window, std::chrono::milliseconds quiet,
                                         std::chrono::milliseconds timeout) {
    const auto it = windows_.find(window);
    // The baseline is the draw count at the moment of the call. An unknown window gets 0, and the
    // wait then returns false on its first pump.
    return waitForDrawsThenQuiet(window, it != windows_.end() ? it->second.draws : 0, quiet,
                                 timeout);
}

bool DesktopUser::waitUntilShownAndQuiet(XWindow window, std::chrono::milliseconds quiet,
                                         std::chrono::milliseconds timeout) {
    const auto it = windows_.find(window);
    return waitForDrawsThenQuiet(window, it != windows_.end() ? it->second.drawsAtMap : 0, quiet,
                                 timeout);
}

bool DesktopUser::waitForDrawsThenQuiet(XWindow window, int drawsBefore,
                                        std::chrono::milliseconds quiet,
                                        std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pump(std::chrono::milliseconds(10));
        const auto it = windows_.find(window);
        if (it == windows_.end()) {
            return false;
        }
        // With quiet = 200 ms, this returns only after a new draw and 200 ms without another one.
        // Each further draw moves lastDraw on and restarts the quiet time.
        if (it->second.draws > drawsBefore && Clock::now() - it->second.lastDraw >= quiet) {
            return true;
        }
    }
    return false;
}

ScreenRect DesktopUser::geometry(XWindow window) {
    XWindowAttributes attributes{};
    // If the window is gone, the errors are ignored and the zero-initialised values are returned.
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = None;
    // Translating the window's origin to root coordinates gives its position on the screen, which
    // click and moveInto need.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void DesktopUser::click(int screenX, int screenY) {
    // Screen -1 means the pointer's current screen. Button 1 pressed and then released makes a
    // left click.
    XTestFakeMotionEvent(display_, -1, screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void DesktopUser::moveInto(XWindow window) {
    const ScreenRect place = geometry(window);
    const int x = place.x + place.width / 2;
    const int y = place.y + place.height / 2;
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeMotionEvent(display_, -1, x + 5, y + 5, CurrentTime);
    XSync(display_, False);
}

void DesktopUser::pressKey(const char* keysymName) {
    const KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XSync(display_, False);
}

} // namespace lember::test
