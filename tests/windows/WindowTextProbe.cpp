// Prints what a window of the program shows, as a screen reader would read it: the texts of
// the top-level window of the class argv[1] (LemberStudioWindow, say) and of each of its controls,
// one line each, and for a list its selected line as "selected: TEXT". A test reads the studio's
// sentences and states from it. Exits with 0 when the window was found, 1 when it was not, 2 on a
// wrong call.

#include <string>
#include <windows.h>

namespace {

void write(const std::wstring& line) {
    std::wstring whole = line + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, whole.data(), static_cast<int>(whole.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, whole.data(), static_cast<int>(whole.size()), bytes.data(),
                        size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

std::wstring textOf(HWND window) {
    std::wstring text(4096, L'\0');
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &length);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    wchar_t type[32] = {};
    GetClassNameW(control, type, 32);
    if (std::wstring_view(type) == L"ListBox") {
        const LRESULT selected = SendMessageW(control, LB_GETCURSEL, 0, 0);
        if (selected >= 0) {
            std::wstring line(
                static_cast<std::size_t>(SendMessageW(control, LB_GETTEXTLEN, selected, 0)) + 1,
                L'\0');
            SendMessageW(control, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(line.data()));
            line.resize(line.find(L'\0'));
            write(L"selected: " + line);
        }
    } else {
        write(textOf(control));
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return 2;
    }
    HWND window = FindWindowW(argv[1], nullptr);
    if (window == nullptr) {
        return 1;
    }
    write(textOf(window));
    EnumChildWindows(window, &printControl, 0);
    return 0;
}
