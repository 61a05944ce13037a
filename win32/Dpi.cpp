/*
 * Asks Windows for a window's density with the newest function the system offers, falling back to
 * its monitor's effective density and then to the screen's, and sizes window frames for that
 * density where the system can.
 */
#include "win32/Dpi.h"

#include "win32/NewerFunctions.h"

namespace lember::win32 {

namespace {

constexpr int kEffectiveDpi = 0;

int systemDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        // 0 stands for unknown; windowDpi turns it into 96.
        return 0;
    }
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int densityOf(HWND window, const NewerFunctions& functions) {
    if (functions.dpiForWindow != nullptr) {
        return static_cast<int>(functions.dpiForWindow(window));
    }
    if (functions.dpiForMonitor != nullptr) {
        UINT x = 0;
        UINT y = 0;
        HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
        if (SUCCEEDED(functions.dpiForMonitor(monitor, kEffectiveDpi, &x, &y))) {
            return static_cast<int>(x);
        }
    }
    return systemDpi();
}

} // namespace

Dpi windowDpi(HWND window) {
    const int dpi = window != nullptr ? densityOf(window, newerFunctions()) : 0;
    // Any result of 0 or below, from no window or a failed query, becomes the designed 96.
    return {dpi > 0 ? dpi : kDesignDpi};
}

SIZE frameSize(SIZE client, DWORD style, bool menu, DWORD exStyle, Dpi dpi) {
    RECT frame{0, 0, client.cx, client.cy};
    auto* const frameForDpi = newerFunctions().frameForDpi;
    if (frameForDpi != nullptr) {
        frameForDpi(&frame, style, menu ? TRUE : FALSE, exStyle, static_cast<UINT>(dpi.value));
    } else {
        // Without the newer function the frame is measured at the system's density, whatever dpi
        // says.
        AdjustWindowRectEx(&frame, style, menu ? TRUE : FALSE, exStyle);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

} // namespace lember::win32
