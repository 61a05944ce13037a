#pragma once

// The layout tables are in pixels at 96 dpi; a window on a screen of another density scales every
// place, size and font height by the same factor.

#include "content/Looks.h"

#include <windows.h>

namespace lember::win32 {

inline constexpr int kDesignDpi = 96;

struct Dpi {
    int value = kDesignDpi;

    int px(int designed) const { return MulDiv(designed, value, kDesignDpi); }
    POINT point(Point designed) const { return {px(designed.x), px(designed.y)}; }
    // The rectangle `designed`, moved by `origin` (already scaled).
    RECT rect(Rect designed, POINT origin = {0, 0}) const {
        const LONG left = origin.x + px(designed.x);
        const LONG top = origin.y + px(designed.y);
        return {left, top, left + px(designed.width), top + px(designed.height)};
    }
    bool unscaled() const { return value == kDesignDpi; }
};

// The density of the screen the window is on (96 where Windows cannot tell).
inline Dpi windowDpi(HWND window) {
    const UINT dpi = window != nullptr ? GetDpiForWindow(window) : 0;
    return {dpi != 0 ? static_cast<int>(dpi) : kDesignDpi};
}

} // namespace lember::win32
