#pragma once

// The functions newer than Windows 7 SP1 that the program uses where the system has them; the
// headers declare none of them, since the program is built for Windows 7. Each is taken only where
// the system both exports it and reports a version that has it: Windows' compatibility mode and
// Wine set to an older Windows report that version and still export the newer functions, and the
// program then does what it does on the Windows it is told it runs on.

#include "win32/WindowsVersion.h"

#include <functional>
#include <string>
#include <windows.h>

namespace lember::win32 {

using GetDpiForWindowFunction = UINT WINAPI(HWND);
using AdjustWindowRectExForDpiFunction = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
// Its second parameter is the kind of density; 0 is the effective density, the one to draw at.
using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);

struct NewerFunctions {
    // USER32, from Windows 10 version 1607.
    GetDpiForWindowFunction* dpiForWindow = nullptr;
    AdjustWindowRectExForDpiFunction* frameForDpi = nullptr;
    // shcore, from Windows 8.1.
    GetDpiForMonitorFunction* dpiForMonitor = nullptr;

    // Which function gives the density and which the frame, for the log.
    std::wstring description() const;
};

// A procedure of the system library `library` by its name, or null.
using ProcedureLookup = std::function<void (*(const wchar_t* library, const char* name))()>;

NewerFunctions chooseNewerFunctions(WindowsVersion reported, const ProcedureLookup& lookup);

// The running system's, chosen once.
const NewerFunctions& newerFunctions();

} // namespace lember::win32
