#pragma once

// A procedure of a library loaded at run time, as the function type it has, or null; and the
// system's own libraries, loaded from the system folder alone.

#include "win32/WindowsVersion.h"

#include <string>
#include <windows.h>

namespace lember::win32 {

template <typename Function> Function* procedure(HMODULE library, const char* name) {
    // Through a pointer to a function without parameters, which any function pointer converts to
    // and from without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The system library `name` ("ole32.dll") from the system folder, never from the working
// directory or beside the program; null where it does not load. From Windows 8 LoadLibraryExW
// takes LOAD_LIBRARY_SEARCH_SYSTEM32; Windows 7 SP1 knows that flag only with an update installed
// and refuses the call without it, so there the library is loaded by its full path, its own
// dependencies searched in the system folder first.
inline HMODULE loadSystemLibrary(const wchar_t* name,
                                 WindowsVersion version = reportedWindowsVersion()) {
    if (version >= kWindows8) {
        return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    if (length == 0 || length >= path.size()) {
        return nullptr;
    }
    path.resize(length);
    path.append(L"\\").append(name);
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace lember::win32
