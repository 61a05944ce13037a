#pragma once

// What the program's own window classes share. Each class is registered once for its module, and
// each window is run by a C++ object passed as the window's creation parameter: the object keeps
// the window in its member window_ from WM_NCCREATE to WM_NCDESTROY and handles every message in
// between in its dispatch(message, wParam, lParam). An exception a handler throws is shown over
// the window's top-level window, and the message is answered with 0.

#include "win32/ErrorBox.h"

#include <windows.h>

namespace lember::win32 {

// Registers the class `name` with `procedure` and the arrow cursor, and with the icon resource
// `iconId` unless it is 0, unless the module has the class already.
void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         int iconId = 0);

template <typename Owner>
LRESULT CALLBACK ownedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner =
            static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        owner->window_.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return guarded<LRESULT>(GetAncestor(window, GA_ROOT), 0,
                            [&] { return owner->dispatch(message, wParam, lParam); });
}

} // namespace lember::win32
