/*
 * Turns an exception into its message text, shows it in a box captioned with the program's name,
 * and throws failed Win32 calls as system errors carrying the thread's last error.
 */
#include "win32/ErrorBox.h"

#include "content/Program.h"
#include "sound/WideText.h"

#include <system_error>

namespace lember::win32 {

std::string exceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

void showErrorBox(HWND owner, const std::string& message) {
    MessageBoxW(owner, wideText(message).c_str(), wideText(program::kName).c_str(),
                MB_OK | MB_ICONERROR);
}

void throwLastError(const char* what) {
    // Read first, before any other call can overwrite the thread's last error.
    const DWORD error = GetLastError();
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

} // namespace lember::win32
