/*
 * Shows the modal dialogs of the studio screens: a question dialog built at run time with one
 * label and edit field per TextField plus OK and Cancel, the system's open and save file dialogs,
 * and a yes/no message box. askTexts passes a Question through DialogBoxIndirectParamW.
 * questionProcedure stores it in DWLP_USER, layOut creates and scales the controls on
 * WM_INITDIALOG, and OK copies every field into answers before the dialog ends. askFile gets
 * comdlg32's functions once through FileDialogs and throws when they cannot be loaded.
 */
#include "win32/StudioDialogs.h"

#include "content/StudioTexts.h"
#include "sound/WideText.h"
#include "win32/Dpi.h"
#include "win32/ErrorBox.h"
#include "win32/LoadedProcedure.h"

#include <commdlg.h>

namespace lember::win32 {

namespace {

// The same style goes into the template and into AdjustWindowRectEx, so the computed frame matches
// the created dialog.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
// Worked example: the third field's edit control has id 102, and labels all take id -1.
constexpr int kFieldId = 100; // field i is kFieldId + i

// A dialog template without controls: the dialog creates its controls itself, in pixels.
struct EmptyDialogTemplate {
    DLGTEMPLATE header;
    // The three zero words after the header give no menu, the system dialog class and an empty
    // title; no font data follows, since the style has no DS_SETFONT.
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

// The dialog's state, reached through the lParam of WM_INITDIALOG; answers holds one text per
// field after OK.
struct Question {
    HINSTANCE instance;
    HFONT font;
    std::wstring title;
    std::vector<TextField> fields;
    std::vector<std::string> answers;
};

HWND createControl(HWND dialog, HINSTANCE instance, const wchar_t* type, const std::wstring& text,
                   DWORD style, RECT area, int id, HFONT font) {
    // Only edit controls get the sunken client edge.
    HWND control =
        CreateWindowExW(type == std::wstring_view(L"EDIT") ? WS_EX_CLIENTEDGE : 0, type,
                        text.c_str(), WS_CHILD | WS_VISIBLE | style, area.left, area.top,
                        area.right - area.left, area.bottom - area.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (control == nullptr) {
        throwLastError("CreateWindowExW");
    }
    // The font is set without a redraw request, since the controls are created before the dialog
    // is shown.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void layOut(HWND dialog, Question& question) {
    // Places are given in designed pixels and scaled by the dialog's own DPI.
    const Scale scale = windowDpi(dialog).scale();
    SetWindowTextW(dialog, question.title.c_str());
    int y = 10;
    for (std::size_t i = 0; i < question.fields.size(); ++i) {
        const TextField& field = question.fields[i];
        createControl(dialog, question.instance, L"STATIC", wideText(field.label), 0,
                      scale.rect({10, y, 360, 16}), -1, question.font);
        HWND edit = createControl(dialog, question.instance, L"EDIT", wideText(field.text),
                                  WS_TABSTOP | ES_AUTOHSCROLL, scale.rect({10, y + 18, 360, 22}),
                                  kFieldId + static_cast<int>(i), question.font);
        // The first field gets the focus with all its text selected, so typing replaces the
        // suggested text.
        if (i == 0) {
            SetFocus(edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
        }
        // Worked example: with two fields y ends at 106, the buttons sit at 110 and the client
        // area is 146 designed pixels high.
        y += 48;
    }
    createControl(dialog, question.instance, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON,
                  scale.rect({190, y + 4, 85, 26}), IDOK, question.font);
    createControl(dialog, question.instance, L"BUTTON", wideText(kStudioTexts.cancel), WS_TABSTOP,
                  scale.rect({285, y + 4, 85, 26}), IDCANCEL, question.font);
    RECT frame = scale.rect({0, 0, 380, y + 40});
    // The client size is turned into a window size that includes the caption and frame.
    AdjustWindowRectEx(&frame, kDialogStyle, FALSE, 0);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centred over its owner.
    RECT owner{};
    // For a popup, GetParent returns the owner; without an owner the rectangle call fails and the
    // DS_CENTER placement stays.
    if (GetWindowRect(GetParent(dialog), &owner)) {
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        SetWindowPos(dialog, nullptr, (owner.left + owner.right - width) / 2,
                     (owner.top + owner.bottom - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

std::string fieldText(HWND dialog, int id) {
    HWND edit = GetDlgItem(dialog, id);
    // The buffer holds one extra character for the terminator, then is cut to the count
    // GetWindowTextW actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return utf8Text(text);
}

INT_PTR CALLBACK questionProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Messages that arrive before WM_INITDIALOG find no Question and return FALSE, leaving
        // them to the default handling.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* question = reinterpret_cast<Question*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (question == nullptr) {
        return FALSE;
    }
    // An exception thrown inside is shown over the dialog, and the message then counts as handled.
    return guarded<INT_PTR>(dialog, TRUE, [&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG:
            layOut(dialog, *question);
            // Returning FALSE keeps the system from moving the focus that layOut set.
            return FALSE; // the focus is on the first field already
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // Answers are refilled only on OK, so a cancelled dialog leaves none behind.
                question->answers.clear();
                for (std::size_t i = 0; i < question->fields.size(); ++i) {
                    question->answers.push_back(fieldText(dialog, kFieldId + static_cast<int>(i)));
                }
                EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        case WM_CLOSE:
            // Closing the dialog answers like Cancel.
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    });
}

struct FileDialogs {
    decltype(GetOpenFileNameW)* open = nullptr;
    decltype(GetSaveFileNameW)* save = nullptr;

    static const FileDialogs& get() {
        // comdlg32 is looked up on the first file dialog only; function-local static
        // initialization runs once, even across threads.
        static const FileDialogs loaded = [] {
            FileDialogs dialogs;
            if (HMODULE library = loadSystemLibrary(L"comdlg32.dll")) {
                dialogs.open = procedure<decltype(GetOpenFileNameW)>(library, "GetOpenFileNameW");
                dialogs.save = procedure<decltype(GetSaveFileNameW)>(library, "GetSaveFileNameW");
            }
            return dialogs;
        }();
        return loaded;
    }
};

// The filter as the dialog takes it: the name, then the patterns, each ended by a null, and a
// null after the last.
std::wstring filterText(std::string_view filter, std::wstring_view patterns) {
    // Worked example: filter "Lessons" with patterns L"*.zip" gives "Lessons\0*.zip\0\0".
    std::wstring text = wideText(filter);
    text.push_back(L'\0');
    text.append(patterns);
    text.push_back(L'\0');
    text.push_back(L'\0');
    return text;
}

std::optional<std::filesystem::path> askFile(HWND owner, std::string_view title,
                                             std::string_view filter, std::wstring_view patterns,
                                             const std::wstring& suggested, bool save) {
    const FileDialogs& dialogs = FileDialogs::get();
    auto* show = save ? dialogs.save : dialogs.open;
    if (show == nullptr) {
        throw std::runtime_error("the system's file dialogs (comdlg32) cannot be loaded");
    }
    // Long enough for the long-path form.
    std::wstring name(32768, L'\0');
    // A suggestion that is too long is cut so the last character stays null; the rest of the
    // buffer is already zero.
    suggested.copy(name.data(), std::min(suggested.size(), name.size() - 1));
    const std::wstring filterWide = filterText(filter, patterns);
    const std::wstring titleWide = wideText(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filterWide.c_str();
    dialog.lpstrFile = name.data();
    // nMaxFile counts characters, not bytes.
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = titleWide.c_str();
    // Opening requires an existing file and path; saving asks before overwriting; the process's
    // current directory is left unchanged.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    if (save) {
        // A typed name without an extension is given .zip.
        dialog.lpstrDefExt = L"zip";
    }
    // Cancelling and a dialog error both end here with no path.
    if (!show(&dialog)) {
        return std::nullopt;
    }
    // The chosen path ends at the first null in the buffer.
    name.resize(name.find(L'\0'));
    return std::filesystem::path(name);
}

} // namespace

std::optional<std::vector<std::string>> askTexts(HWND owner, HINSTANCE instance, HFONT font,
                                                 std::string_view title,
                                                 std::vector<TextField> fields) {
    // The template is DWORD-aligned, as DLGTEMPLATE data must be, and static, so it outlives the
    // dialog call.
    alignas(DWORD) static const EmptyDialogTemplate kTemplate{{kDialogStyle, 0, 0, 0, 0, 0, 0}};
    Question question{instance, font, wideText(title), std::move(fields), {}};
    const INT_PTR result =
        DialogBoxIndirectParamW(instance, &kTemplate.header, owner, &questionProcedure,
                                reinterpret_cast<LPARAM>(&question));
    // -1 means the dialog could not be created at all.
    if (result == -1) {
        throwLastError("DialogBoxIndirectParamW");
    }
    // Cancel, closing the dialog or any result other than IDOK gives no answers.
    if (result != IDOK) {
        return std::nullopt;
    }
    return std::move(question.answers);
}

std::optional<std::filesystem::path> askFileToOpen(HWND owner, std::string_view title,
                                                   std::string_view filter,
                                                   std::wstring_view patterns) {
    // The open dialog starts with an empty file name.
    return askFile(owner, title, filter, patterns, {}, false);
}

std::optional<std::filesystem::path> askFileToSave(HWND owner, std::string_view title,
                                                   std::string_view filter,
                                                   std::wstring_view patterns,
                                                   const std::wstring& suggested) {
    return askFile(owner, title, filter, patterns, suggested, true);
}

bool askYesNo(HWND owner, std::string_view title, std::string_view question) {
    // MB_DEFBUTTON2 makes No the default button, so pressing Enter answers false.
    return MessageBoxW(owner, wideText(question).c_str(), wideText(title).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

} // namespace lember::win32
