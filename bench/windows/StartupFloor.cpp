// The floor the Windows program's start-up is measured against: the least a Win32 program of the
// same shape does. A main window of the trainer's client size with its menu bar, the 60 letter
// buttons where the trainer puts them and a few static texts, in the system's default font; no
// pictures, no sound, no fonts of its own.

#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "content/Program.h"
#include "content/WindowLayout.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace {

// Menu command ids; windowProcedure compares the low word of a WM_COMMAND's wParam with them.
constexpr int kExitId = 1;
constexpr int kAboutId = 2;

// Converts in two passes: the first call, given no buffer, returns the needed count of wide
// characters, and the second fills a string of exactly that size. The length is passed explicitly,
// so no terminator is needed. A zero count, from empty or failing input, yields an empty string.
std::wstring wide(std::string_view text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// Only Exit acts. DestroyWindow leads to WM_DESTROY, which posts the quit message that ends the
// loop in wWinMain.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kExitId) {
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Each static text is 120 x 20 pixels at the given designed position and has no control id.
void addStatic(HWND parent, HINSTANCE instance, std::string_view text, int x, int y) {
    CreateWindowExW(0, L"STATIC", wide(text).c_str(), WS_CHILD | WS_VISIBLE, x, y, 120, 20, parent,
                    nullptr, instance, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // For a class background, Win32 takes a system colour index plus one in place of a brush
    // handle.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"LemberStartupFloor";
    RegisterClassExW(&windowClass);

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kExitId, L"Выход");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"Файл");
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kAboutId, L"О программе");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Справка");

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // AdjustWindowRectEx grows the wanted client rectangle by the frame and, through TRUE, the
    // menu bar, so the client area comes out at kMainClientSize. The style must match the one
    // passed to CreateWindowExW.
    RECT outer{0, 0, lember::kMainClientSize.width, lember::kMainClientSize.height};
    AdjustWindowRectEx(&outer, style, TRUE, 0);
    HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, wide(lember::program::kName).c_str(), style,
                        CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, bar, instance, nullptr);
    // One push button per catalogue entry. For example, letter 23 lands at column 2, row 2, which
    // is (167, 418).
    for (const lember::LetterEntry& entry : lember::allLetters()) {
        const lember::Rect rect = lember::letterButtonRect(entry.number);
        CreateWindowExW(0, L"BUTTON", wide(entry.buttonCaption).c_str(),
                        WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect.x, rect.y, rect.width,
                        rect.height, window, nullptr, instance, nullptr);
    }
    addStatic(window, instance, "Адыгэбзэ лэмбэр", 17, 46);
    addStatic(window, instance, "Верных ответов:", 59, 308);
    addStatic(window, instance, "0", 193, 305);
    addStatic(window, instance, "Ошибок:", 237, 308);
    addStatic(window, instance, "0", 315, 305);
    // Shown only after every child control exists.
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message{};
    // GetMessageW returns 0 for WM_QUIT and -1 on error, so testing > 0 ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
