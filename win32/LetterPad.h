#pragma once

// The 60 letter buttons as one child window. Each is drawn as the system draws a push button
// (themed where themes are on), its caption in the letters' colour, over the scene its parent
// draws below it, and each behaves as a push button: it tells the parent of a click with
// WM_COMMAND, BN_CLICKED and the button's own identifier, as 60 button windows would.
//
// One window rather than 60, as a toolkit draws its buttons inside one native window: every child
// window costs its creation and a paint of its own with the scene drawn again below its corners,
// and for 60 buttons that was nearly a third of the program's start-up under Wine.
//
// The mouse: a button pressed shows itself pressed while the pointer stays on it, and clicks when
// released on it. The keyboard: a click gives the pad the focus and that button the focus
// rectangle; Space presses the button with the focus, and the arrow keys move the focus to the
// next letter (Left, Right) or to the nearest button in the row above or below (Up, Down). Tab and
// Shift+Tab go from button to button, and leave the pad past its last or first.
// Assistive technology finds each button, its caption and its state (win32/LetterPadAccessible.h).

#include "content/LetterCatalogue.h"
#include "win32/Dpi.h"
#include "win32/Handles.h"

#include <array>
#include <string>
#include <windows.h>

namespace lember::win32 {

class LetterPadAccessible;

class LetterPad {
public:
    // Made in `parent` at the buttons' places for `scale`, with the drawing's top-left corner at
    // `origin` in the parent's client area; button n tells its clicks as `firstId + n`. The parent
    // draws what lies below the buttons when asked with WM_PRINTCLIENT.
    LetterPad(HWND parent, HINSTANCE instance, int firstId, Scale scale, POINT origin, HFONT font);
    ~LetterPad();
    LetterPad(const LetterPad&) = delete;
    LetterPad& operator=(const LetterPad&) = delete;

    HWND handle() const { return window_.get(); }

    // Moves the buttons to their places for `scale` and `origin` with their captions in `font`,
    // with the other moves in `moves` (or at once when it is null); returns what DeferWindowPos
    // returned, as it would for any window.
    HDWP place(HDWP moves, Scale scale, POINT origin, HFONT font);
    // Where button n lies in the parent's client area.
    RECT buttonRect(LetterNumber n) const;
    // The button under `at` in the pad's client area, or 0 where none is.
    LetterNumber letterAt(POINT at) const;
    // Button n's caption; empty for a number that is no letter's.
    const std::wstring& caption(LetterNumber n) const;
    // The letter whose button has or last had the focus, and whether the pad has it.
    LetterNumber focusedLetter() const { return focused_; }
    bool hasFocus() const { return hasFocus_; }
    // Whether button n shows itself pressed.
    bool isPressed(LetterNumber n) const { return n == held_ && shownPressed_; }

    // Gives the pad the focus, on button n.
    void focusLetter(LetterNumber n);
    // Clicks button n once the messages queued before are handled; false if it cannot be queued.
    bool clickLater(LetterNumber n);

private:
    template <typename Owner>
    friend LRESULT CALLBACK ownedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void onPaint();
    void onMouseDown(POINT at);
    void onMouseMove(POINT at);
    void onMouseUp(POINT at);
    void onKeyDown(WPARAM key);
    void onKeyUp(WPARAM key);
    void onCaptureChanged(HWND taker);
    void onCaptureLost();
    void onFocusChanged(bool hasFocus);
    void onFocusEntered();
    bool keepsTab(const MSG* message) const;
    void onUiStateChanged();
    LRESULT onGetObject(UINT message, WPARAM wParam, LPARAM lParam);
    void onClickAsked(LetterNumber n);
    void onThemeChanged();
    void openTheme();

    // Buttons laid out for `scale` and `origin`; returns the pad's own place in the parent.
    RECT layOut(Scale scale, POINT origin);
    void draw(HDC dc, const RECT& area);
    void drawParentBelow(HDC dc, const RECT& area);
    static std::size_t indexOf(LetterNumber n) { return static_cast<std::size_t>(n - 1); }
    void hold(LetterNumber n, bool byKey);
    void letGo();
    void setShownPressed(bool shown);
    void moveFocus(LetterNumber n);
    void click(LetterNumber n);
    void dropAccessible();
    void showStateOf(LetterNumber n);
    void invalidate(LetterNumber n);

    HWND parent_;
    int firstId_;
    UniqueWindow window_;
    UniqueTheme theme_;
    HFONT font_;
    bool painted_ = false;
    std::array<RECT, kLetterCount> buttons_{}; // in the pad's client area
    std::array<std::wstring, kLetterCount> captions_;

    bool hasFocus_ = false;
    LetterNumber focused_ = 1;
    LetterNumber held_ = 0; // the button the mouse or Space holds down, or 0
    bool heldByKey_ = false;
    bool shownPressed_ = false;                 // held and, for the mouse, with the pointer on it
    LetterPadAccessible* accessible_ = nullptr; // made when first asked for
};

} // namespace lember::win32
