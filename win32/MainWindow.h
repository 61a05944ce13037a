#pragma once

// The main window on Windows, the same shape as the Qt one in ui/MainWindow.h (read the map of
// the program there). It builds itself from the same layout tables in content/, turns every user
// event into one call of the same TrainerSession (a letter button into letterPressed, each mode
// button into modePressed with its mode, the advance timer's tick into advanceTimerElapsed, a
// close into close) and carries out the SessionHost calls. The pictures, the
// title, the cards and the score panel are painted by the window itself, so every text stands
// transparently on the picture below it; the 60 letter buttons are one child window that draws and
// runs them all (win32/LetterPad.h), the two mode buttons are real push buttons. Its window
// procedure only dispatches each message to a named member function.
//
// The client area below the menu bar shows the drawing scaled uniformly to fit it (maximised,
// fullscreen, resized by hand; see content/DrawingScale.h), times the screen's density, centred
// between bands of the window's background colour: every button's place, size and font, every
// painted text (re-rendered at the scaled height) and every picture (from its 2x source above
// scale 1). At the designed size on a 96-dpi screen nothing is scaled. F11 and "Во весь экран"
// switch fullscreen (a borderless window over the whole monitor, with its menu); Escape leaves it,
// and the window comes back where and as it was (maximised included).

#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/TrainerSession.h"
#include "win32/DesignedFonts.h"
#include "win32/Dpi.h"
#include "win32/Handles.h"
#include "win32/LetterPad.h"
#include "win32/Pictures.h"
#include "win32/ScaledFonts.h"
#include "win32/ScaledPictures.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <windows.h>

namespace lember::win32 {

class AboutDialog;

class MainWindow final : public SessionHost {
public:
    // The window plays its sounds through `player`, draws with `fonts` and `pictures` and takes
    // quiz targets from `clock`; all of them outlive the window. It is created hidden.
    MainWindow(HINSTANCE instance, SoundPlayer& player, DesignedFonts& fonts, Pictures& pictures,
               SecondsClock clock = systemSeconds);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return window_.get(); }
    void show(int showCommand);
    // Carries out the window's keyboard shortcuts (F11, Escape) and its moves of the focus (Tab,
    // Shift+Tab) for a message the message loop took; true when `message` was one and needs no
    // further dispatch.
    bool translateShortcut(MSG& message);

    bool isFullScreen() const { return fullScreen_; }
    // The scale the drawing is shown at (the screen's density included) and its top-left corner
    // in the client area.
    Scale scale() const { return scale_; }
    POINT drawingOrigin() const { return drawingOrigin_; }
    const LetterPad& letterPad() const { return *letterPad_; }

    // The dialog "О программе" shows; none set means the menu item does nothing.
    void setAboutDialog(AboutDialog* dialog) { aboutDialog_ = dialog; }
    // What the studio's menu item does; none set means it does nothing.
    void setStudioOpener(std::function<void()> open) { openStudio_ = std::move(open); }

    void setCardVisible(LetterNumber n, bool visible) override;
    void setCardTextVisible(LetterNumber n, bool visible) override;
    void setScoreVisible(bool visible) override;
    void setErrorText(const std::string& text) override;
    void setRightText(const std::string& text) override;
    void setAdvanceTimer(bool enabled) override;
    // Dispatches what is queued for the program's windows (paints, timers, a close) except the
    // user's input, which is dropped.
    void whileCuePlays() override;

    // The event handlers; every letter button shares one, told the button's number.
    void onLetterClicked(LetterNumber n);
    void onModeClicked(TrainerMode mode);
    void onAdvanceTimeout();
    void onExitTriggered();
    void onAboutTriggered();
    void onStudioTriggered();
    void onFullScreenTriggered();
    void onLeaveFullScreenTriggered();

private:
    template <typename Owner>
    friend LRESULT CALLBACK ownedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void onPaint();
    void onCommand(int id);
    void onSize();
    void rememberFocus();
    void onFocusReturned();
    void onDpiChanged(int dpi, const RECT& suggested);
    void onClose();
    void onDestroy();

    void createShortcuts();
    void createButtons();
    void fitDrawing();
    void placeButtons();
    void setFullScreen(bool fullScreen);
    void paintScene(HDC dc);
    void paintCard(HDC dc, LetterNumber n);
    void paintScorePanel(HDC dc);
    // A designed rectangle or point, given relative to a parent at `parentOrigin` in the drawing,
    // at the window's scale in client coordinates.
    RECT place(Rect designed, Point parentOrigin = {0, 0}) const;
    POINT place(Point designed, Point parentOrigin = {0, 0}) const;
    RECT cardRect(LetterNumber n) const;
    RECT scorePanelRect() const;
    void invalidate(const RECT& area);

    HINSTANCE instance_;
    AboutDialog* aboutDialog_ = nullptr;
    std::function<void()> openStudio_;

    ScaledFonts scaledFonts_;
    ScaledPictures scaledPictures_;

    UniqueWindow window_;
    UniqueAccelerators shortcuts_;
    Dpi dpi_;
    Scale scale_;
    POINT drawingOrigin_{0, 0};
    bool fullScreen_ = false;
    bool painted_ = false; // whether the window has had its first paint
    WINDOWPLACEMENT placementBeforeFullScreen_{};
    std::unique_ptr<LetterPad> letterPad_;
    HWND focusedControl_ = nullptr; // the one to give the focus back to; the letter pad if none
    // The mode buttons, in the order of the score panel's table.
    std::array<HWND, kScorePanel.modeButtons.size()> modeButtons_{};

    // What the painted controls show.
    std::array<bool, kLetterCount> cardVisible_{};
    std::array<bool, kLetterCount> cardTextVisible_{};
    bool scoreVisible_ = true;
    std::wstring rightText_ = L"0";
    std::wstring errorText_ = L"0";
    bool advanceTimerRunning_ = false;
    // A close came while a press was being handled: the window goes once the press is over.
    bool destroyAfterPress_ = false;

    // Last, so that it goes first: it takes its hook off the player while the window is whole.
    TrainerSession session_;
};

} // namespace lember::win32
