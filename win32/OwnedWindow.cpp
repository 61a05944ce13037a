/*
 * Registers a window class for a module once: a class the module already has is left as it is, and
 * a failed registration throws with the system's last error.
 */
#include "win32/OwnedWindow.h"

namespace lember::win32 {

void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int iconId) {
    WNDCLASSEXW windowClass{};
    // A class found here was registered earlier, so later windows of the same class reuse it
    // rather than registering it again.
    if (GetClassInfoExW(instance, name, &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    if (iconId != 0) {
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconId));
        // The small icon is loaded at the system's small-icon size, next to the large icon from
        // the same resource.
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(
            instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
            GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    }
    windowClass.lpszClassName = name;
    if (RegisterClassExW(&windowClass) == 0) {
        throwLastError("RegisterClassExW");
    }
}

} // namespace lember::win32
