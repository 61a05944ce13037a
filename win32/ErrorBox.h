#pragma once

// The error display: an exception that reaches a window procedure or the start-up steps is shown
// in a message box captioned with the program's name, and the program goes on. No exception may
// cross a Win32 frame, so every window procedure runs its handlers through guarded().

#include <exception>
#include <string>
#include <utility>
#include <windows.h>

namespace lember::win32 {

// The exception's message as UTF-8; empty for a thrown object that is not a std::exception.
std::string exceptionMessage(std::exception_ptr error);

// A modal error box over owner (or over no window), captioned with the program's name.
void showErrorBox(HWND owner, const std::string& message);

// Runs handler; an exception it throws is shown over owner and `fallback` is returned instead.
template <typename Result, typename Handler>
Result guarded(HWND owner, Result fallback, Handler&& handler) noexcept {
    try {
        return std::forward<Handler>(handler)();
    } catch (...) {
        try {
            showErrorBox(owner, exceptionMessage(std::current_exception()));
        } catch (...) {
            // Not even the box could be shown (no memory): the event is dropped all the same.
        }
        return fallback;
    }
}

// A Win32 call failed: throws std::system_error with the thread's last error and `what`.
[[noreturn]] void throwLastError(const char* what);

} // namespace lember::win32
