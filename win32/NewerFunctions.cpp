/*
 * Picks, once per process, the optional system functions for screen density and window frames.
 * chooseNewerFunctions asks the lookup for each one only when the reported version has it.
 * newerFunctions keeps the result in a function-local static, built with a lookup that reuses a
 * loaded module or else loads the library. description names, for each role, the function found or
 * the older one used in its place.
 */
#include "win32/NewerFunctions.h"

#include "win32/LoadedProcedure.h"

namespace lember::win32 {

namespace {

template <typename Function>
Function* newer(const ProcedureLookup& lookup, WindowsVersion reported, WindowsVersion since,
                const wchar_t* library, const char* name) {
    // An older reported version gives null even where the library exports the name, so the program
    // acts as on that version.
    if (reported < since) {
        return nullptr;
    }
    return reinterpret_cast<Function*>(lookup(library, name));
}

} // namespace

std::wstring NewerFunctions::description() const {
    std::wstring text = L"density from ";
    // Preference runs from per-window density, to per-monitor, to the device context's.
    text += dpiForWindow != nullptr    ? L"GetDpiForWindow"
            : dpiForMonitor != nullptr ? L"GetDpiForMonitor"
                                       : L"GetDeviceCaps";
    text += L", frame from ";
    text += frameForDpi != nullptr ? L"AdjustWindowRectExForDpi" : L"AdjustWindowRectEx";
    return text;
}

NewerFunctions chooseNewerFunctions(WindowsVersion reported, const ProcedureLookup& lookup) {
    NewerFunctions found;
    found.dpiForWindow = newer<GetDpiForWindowFunction>(lookup, reported, kWindows10Version1607,
                                                        L"user32.dll", "GetDpiForWindow");
    found.frameForDpi = newer<AdjustWindowRectExForDpiFunction>(
        lookup, reported, kWindows10Version1607, L"user32.dll", "AdjustWindowRectExForDpi");
    // Needed only where the window's own density is not known; shcore is not loaded otherwise.
    if (found.dpiForWindow == nullptr) {
        found.dpiForMonitor = newer<GetDpiForMonitorFunction>(lookup, reported, kWindows81,
                                                              L"shcore.dll", "GetDpiForMonitor");
    }
    return found;
}

const NewerFunctions& newerFunctions() {
    // Initialised on the first call only, and thread-safely since C++11.
    static const NewerFunctions chosen = chooseNewerFunctions(
        reportedWindowsVersion(), [](const wchar_t* library, const char* name) {
            // USER32 is loaded already; shcore is loaded for the lookup and kept.
            HMODULE module = GetModuleHandleW(library);
            if (module == nullptr) {
                module = loadSystemLibrary(library);
            }
            // A library that cannot be loaded gives null, like a missing name.
            return module != nullptr ? procedure<void()>(module, name) : nullptr;
        });
    return chosen;
}

} // namespace lember::win32
