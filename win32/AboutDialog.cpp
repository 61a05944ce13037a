/*
 * Shows the About box as a modal dialog built from an in-memory template that has no controls. The
 * dialog procedure stores the AboutDialog pointer on WM_INITDIALOG and routes later messages
 * through dispatch. Initialisation reads the voice text, fixes the DPI scale, creates and places
 * the OK button and sizes the window. Painting then draws everything from kAboutLayout at that
 * scale. Closing records the window's top-left corner in lastPlace_, which place() reuses the next
 * time the same object shows the dialog.
 */
#include "win32/AboutDialog.h"

#include "content/Program.h"
#include "content/StudioTexts.h"
#include "content/WindowLayout.h"
#include "sound/VoiceShelf.h"
#include "sound/WideText.h"
#include "ui/AboutCredits.h"
#include "win32/ErrorBox.h"
#include "win32/Handles.h"
#include "win32/Painting.h"
#include "win32/ScaledPictures.h"

#include <string>

namespace lember::win32 {

namespace {

// The same styles go into the template and into frameSize, so the computed frame matches the
// window's actual decorations.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

// A dialog template without controls: the dialog creates its button itself, in pixels.
struct EmptyDialogTemplate {
    DLGTEMPLATE header;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

// "Голос: «…», говорит …" for the voice the settings choose, when it is on the shelf; nothing
// otherwise.
std::wstring voiceInUseText(const UserFolders& folders) {
    const std::optional<std::string> voice = readChosenVoice(folders.settings);
    const VoiceShelf shelf(folders.voices);
    // Nothing is shown when no voice is chosen, when there is no voices folder, or when the shelf
    // lacks the chosen voice.
    if (!voice || folders.voices.empty() || !shelf.has(*voice)) {
        return {};
    }
    std::string text = std::string(kStudioTexts.aboutVoice) + "«" + *voice + "»";
    const auto card = shelf.card(*voice);
    // The speaker part is added only when the voice's card exists and names someone.
    if (card && !card->speaker.empty()) {
        text += std::string(kStudioTexts.aboutSpeaker) + card->speaker;
    }
    return wideText(text);
}

// The caption ("Руководитель: ") and the name, or nothing when the build names nobody.
std::wstring credit(const LabelLook& look, std::string_view person) {
    // An empty name yields an empty string, so the caption is not drawn on its own.
    return person.empty() ? std::wstring() : wideText(look.text) + wideText(person);
}

} // namespace

AboutDialog::AboutDialog(HINSTANCE instance, DesignedFonts& fonts, Pictures& pictures)
    : instance_(instance), fonts_(fonts), pictures_(pictures) {}

void AboutDialog::showModal(HWND owner) {
    // DLGTEMPLATE must be DWORD-aligned. The template is static, and its item count and
    // coordinates are zero because place() sets the position and size.
    alignas(DWORD) static const EmptyDialogTemplate kTemplate{
        {kDialogStyle, kDialogExStyle, 0, 0, 0, 0, 0}};
    const INT_PTR result =
        DialogBoxIndirectParamW(instance_, &kTemplate.header, owner, &AboutDialog::dialogProcedure,
                                reinterpret_cast<LPARAM>(this));
    // A result of -1 means the dialog could not be created; any other result is ignored.
    if (result == -1) {
        throwLastError("DialogBoxIndirectParamW");
    }
}

INT_PTR CALLBACK AboutDialog::dialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    // WM_INITDIALOG carries the this pointer given as lParam. Storing it before the lookup below
    // lets this same message reach dispatch, while messages arriving earlier find no pointer and
    // return FALSE.
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<AboutDialog*>(lParam);
        self->dialog_ = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* self = reinterpret_cast<AboutDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (self == nullptr) {
        return FALSE;
    }
    return guarded<INT_PTR>(dialog, TRUE, [&] { return self->dispatch(message, wParam, lParam); });
}

INT_PTR AboutDialog::dispatch(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        onInitDialog();
        // FALSE tells the dialog manager not to set the default focus, which keeps the focus that
        // SetFocus gave the OK button.
        return FALSE; // the focus is set on the OK button already
    case WM_PAINT:
        onPaint();
        return TRUE;
    case WM_ERASEBKGND:
        // A dialog procedure returns message results through DWLP_MSGRESULT. A result of 1 marks
        // the background as erased, so no default erase runs under the paint.
        SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, 1); // the paint covers every pixel
        return TRUE;
    case WM_CTLCOLORBTN: {
        // What the OK button fills before drawing its face: the box's own ground, not the
        // desktop's button face.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        // The stock DC_BRUSH paints in the colour set by SetDCBrushColor, so no brush has to be
        // created or freed.
        SetDCBrushColor(dc, colourRef(kAboutLayout.background));
        return reinterpret_cast<INT_PTR>(GetStockObject(DC_BRUSH));
    }
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        onClose();
        return TRUE;
    default:
        return FALSE;
    }
}

void AboutDialog::onInitDialog() {
    // The voice text is computed once for each showing, not on every paint.
    voiceInUse_ = voiceInUseText(userFolders_);
    dpi_ = windowDpi(dialog_);
    scale_ = dpi_.scale();
    const AboutLayout& layout = kAboutLayout;
    SetWindowTextW(dialog_, wideText(layout.caption).c_str());
    // The button is created at zero size and then moved to its scaled designed geometry. Its id of
    // IDOK makes clicks arrive as WM_COMMAND with IDOK.
    HWND ok =
        CreateWindowExW(0, L"BUTTON", wideText(layout.ok.caption).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0, dialog_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance_, nullptr);
    if (ok == nullptr) {
        throwLastError("CreateWindowExW(OK)");
    }
    const RECT button = scale_.rect(layout.ok.geometry);
    SetWindowPos(ok, nullptr, button.left, button.top, button.right - button.left,
                 button.bottom - button.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(layout.ok.font, scale_)),
                 FALSE);
    // DM_SETDEFID makes Enter press OK.
    SendMessageW(dialog_, DM_SETDEFID, IDOK, 0);
    SetFocus(ok);
    place();
}

// Sized to the designed client area; centred in the work area the first time, afterwards put
// back where it was closed.
void AboutDialog::place() {
    // frameSize turns the DPI-scaled designed client size into the outer window size for these
    // styles.
    const SIZE frame =
        frameSize({dpi_.px(kAboutLayout.clientSize.width), dpi_.px(kAboutLayout.clientSize.height)},
                  kDialogStyle, false, kDialogExStyle, dpi_);
    const int width = frame.cx;
    const int height = frame.cy;
    POINT at{};
    if (lastPlace_) {
        at = *lastPlace_;
    } else {
        // workArea is seeded with the screen size before the work area is queried.
        RECT workArea{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        // Centring example: a work area 1920 wide and a frame 400 wide give x = (1920 - 400) / 2 =
        // 760.
        at = {workArea.left + (workArea.right - workArea.left - width) / 2,
              workArea.top + (workArea.bottom - workArea.top - height) / 2};
    }
    SetWindowPos(dialog_, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutDialog::onPaint() {
    PaintScope scope(dialog_);
    paint(scope.dc());
}

void AboutDialog::paint(HDC dc) {
    const AboutLayout& layout = kAboutLayout;
    RECT client{};
    GetClientRect(dialog_, &client);
    fillArea(dc, client, layout.background);

    drawPanel(dc, scale_.rect(layout.panel), layout.panelLook, scale_);
    // The icon and labels are placed relative to the panel's scaled top-left corner.
    const POINT origin = scale_.point({layout.panel.x, layout.panel.y});
    // On a dense screen the picture is drawn from its 2x source.
    SIZE designed{};
    drawPicture(dc, pictureSource(pictures_, layout.icon.resource, scale_, designed),
                scale_.rect(layout.icon.box, origin), PictureFit::Stretched);

    const auto label = [&](const LabelLook& look, const std::wstring& text) {
        HFONT font = fonts_.font(look.font, scale_);
        const COLORREF colour = textColour(look.colour);
        // A label whose box has zero width or height is drawn as one line at its position; any
        // other label is wrapped inside its scaled box.
        if (look.box.width == 0 || look.box.height == 0) {
            const POINT at = scale_.point(look.position);
            drawLabel(dc, font, text, colour, {origin.x + at.x, origin.y + at.y});
        } else {
            drawWrappedLabel(
                dc, font, text, colour,
                scale_.rect({look.position.x, look.position.y, look.box.width, look.box.height},
                            origin));
        }
    };
    label(layout.productName, wideText(program::kName));
    label(layout.version, wideText(layout.version.text) + wideText(program::kVersion));
    label(layout.purpose, wideText(layout.purpose.text));
    label(layout.supervisor, credit(layout.supervisor, credits::kSupervisor));
    label(layout.firstAuthor, credit(layout.firstAuthor, credits::kFirstAuthor));
    label(layout.secondAuthor, credit(layout.secondAuthor, credits::kSecondAuthor));
    label(layout.contact, credit(layout.contact, credits::kContact));
    // The voice line appears only when voiceInUseText found the chosen voice on the shelf.
    if (!voiceInUse_.empty()) {
        label(layout.voiceInUse, voiceInUse_);
    }
}

void AboutDialog::onCommand(int id) {
    // IDCANCEL comes from Escape: without a cancel button it does nothing.
    if (id == IDOK) {
        onOkClicked();
    }
}

void AboutDialog::onOkClicked() {
    finish(IDOK);
}

// The close box ends the dialog with IDCANCEL and the OK button with IDOK; showModal treats both
// the same.
void AboutDialog::onClose() {
    finish(IDCANCEL);
}

void AboutDialog::finish(INT_PTR result) {
    RECT frame{};
    // If GetWindowRect fails, the previous place is kept.
    if (GetWindowRect(dialog_, &frame)) {
        lastPlace_ = POINT{frame.left, frame.top};
    }
    EndDialog(dialog_, result);
}

} // namespace lember::win32
