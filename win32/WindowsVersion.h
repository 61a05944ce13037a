#pragma once

// The version of Windows the program runs on, as the system reports it.

#include <compare>
#include <windows.h>

namespace lember::win32 {

struct WindowsVersion {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;

    auto operator<=>(const WindowsVersion&) const = default;
};

inline constexpr WindowsVersion kWindows7{6, 1, 0};
inline constexpr WindowsVersion kWindows8{6, 2, 0};
inline constexpr WindowsVersion kWindows81{6, 3, 0};
// Windows 10 version 1607, the first with per-window density.
inline constexpr WindowsVersion kWindows10Version1607{10, 0, 14393};

// The version the system reports. RtlGetVersion is asked rather than GetVersionExW: its answer
// does not depend on the versions the manifest declares. Where it does not answer, the oldest
// version the program supports. Asked anew each time: the program asks only a few times, and a
// cache in this header would be a variable of its own in every file that includes it.
inline WindowsVersion reportedWindowsVersion() {
    using GetVersionFunction = LONG WINAPI(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // ntdll is in every process; its procedure through a pointer to a function without
    // parameters, which any function pointer converts to and from without a warning.
    HMODULE system = GetModuleHandleW(L"ntdll.dll");
    auto* getVersion = system != nullptr
                           ? reinterpret_cast<GetVersionFunction*>(reinterpret_cast<void (*)()>(
                                 GetProcAddress(system, "RtlGetVersion")))
                           : nullptr;
    if (getVersion == nullptr || getVersion(&info) != 0) {
        return kWindows7;
    }
    return WindowsVersion{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

} // namespace lember::win32
