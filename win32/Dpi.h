#pragma once

// The layout tables are in pixels at 96 dpi; a window on a screen of another density scales every
// place, size and font height by the same factor, and the main window scales them once more when
// its client area is larger or smaller than designed (see content/DrawingScale.h).

#include "content/DrawingScale.h"
#include "content/Looks.h"

#include <windows.h>

namespace lember::win32 {

inline constexpr int kDesignDpi = 96;

// A drawing designed at 96 dpi shown `factor` times its designed size. Every edge is rounded on
// its own, so edges designed to meet still meet.
struct Scale {
    double factor = 1.0;

    int px(int designed) const { return scaledCoordinate(designed, factor); }
    POINT point(Point designed) const { return {px(designed.x), px(designed.y)}; }
    // The rectangle `designed`, moved by `origin` (already scaled).
    RECT rect(Rect designed, POINT origin = {0, 0}) const {
        return {origin.x + px(designed.x), origin.y + px(designed.y),
                origin.x + px(designed.x + designed.width),
                origin.y + px(designed.y + designed.height)};
    }
    bool operator==(const Scale&) const = default;
};

struct Dpi {
    int value = kDesignDpi;

    int px(int designed) const { return MulDiv(designed, value, kDesignDpi); }
    // The screen's density as a scale of the designed drawing.
    Scale scale() const { return {static_cast<double>(value) / kDesignDpi}; }
    bool unscaled() const { return value == kDesignDpi; }
};

// The density of the screen the window is on (96 for no window or where Windows cannot tell):
// the window's own from Windows 10 version 1607, its monitor's from Windows 8.1, the system's
// before.
Dpi windowDpi(HWND window);

// The outer size of a window of `style` and `exStyle` whose client area is `client` pixels large,
// with a menu bar or not, at the density `dpi`. Before Windows 10 version 1607 the frame has the
// system's density whatever the monitor's, and so has its size.
SIZE frameSize(SIZE client, DWORD style, bool menu, DWORD exStyle, Dpi dpi);

} // namespace lember::win32
