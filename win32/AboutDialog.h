#pragma once

// The About dialog on Windows, the same as ui/AboutDialog.h: program name, version, purpose and
// credits over a bevelled panel, and an OK button. It is shown modally from the main window's
// menu, centred in the work area on its first show and afterwards where it was closed. OK,
// Enter and the close box close it; it has no cancel button, so Escape does not. The dialog
// paints its panel, picture and texts itself; its dialog procedure only dispatches.

#include "sound/UserFolders.h"
#include "win32/DesignedFonts.h"
#include "win32/Dpi.h"
#include "win32/Pictures.h"

#include <optional>
#include <string>
#include <windows.h>

namespace lember::win32 {

class AboutDialog {
public:
    AboutDialog(HINSTANCE instance, DesignedFonts& fonts, Pictures& pictures);
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;

    // Shows the dialog over `owner`, which takes no input meanwhile, and returns when it closes.
    // Timer messages of the owner are still delivered while it is up.
    void showModal(HWND owner);

    // Where the voice the trainer speaks with is told; the dialog names it and its speaker when
    // one is chosen, and shows nothing more otherwise.
    void setUserFolders(UserFolders folders) { userFolders_ = std::move(folders); }

    void onOkClicked();

private:
    static INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    INT_PTR dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void onInitDialog();
    void onPaint();
    void onCommand(int id);
    void onClose();

    void place();
    void paint(HDC dc);
    void finish(INT_PTR result);

    HINSTANCE instance_;
    DesignedFonts& fonts_;
    Pictures& pictures_;
    HWND dialog_ = nullptr;
    Dpi dpi_;
    Scale scale_;
    std::optional<POINT> lastPlace_; // where the dialog was when it last closed
    UserFolders userFolders_;
    std::wstring voiceInUse_; // read each time the dialog opens
};

} // namespace lember::win32
