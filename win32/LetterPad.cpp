#include "win32/LetterPad.h"

#include "content/CardLayout.h"
#include "content/WindowLayout.h"
#include "sound/WideText.h"
#include "win32/ErrorBox.h"
#include "win32/LetterPadAccessible.h"
#include "win32/OwnedWindow.h"
#include "win32/Painting.h"

#include <cstdlib>
#include <limits>
#include <uxtheme.h>
#include <windowsx.h>

namespace lember::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"LemberLetterPad";
// A click asked for by assistive technology, for the button wParam.
constexpr UINT kClickMessage = WM_APP + 1;

// The button nearest to n's in the row above (`rowsDown` -1) or below (+1) in the designed
// layout, or n itself where there is no such row.
LetterNumber letterInNextRow(LetterNumber n, int rowsDown) {
    const Rect from = letterButtonRect(n);
    const int fromX = from.x + from.width / 2;
    const int fromY = from.y + from.height / 2;
    LetterNumber nearest = n;
    int bestRowDistance = std::numeric_limits<int>::max();
    int bestColumnDistance = std::numeric_limits<int>::max();
    for (LetterNumber m = 1; m <= kLetterCount; ++m) {
        const Rect to = letterButtonRect(m);
        const int rowDistance = (to.y + to.height / 2 - fromY) * rowsDown;
        const int columnDistance = std::abs(to.x + to.width / 2 - fromX);
        if (rowDistance <= 0) {
            continue;
        }
        if (rowDistance < bestRowDistance ||
            (rowDistance == bestRowDistance && columnDistance < bestColumnDistance)) {
            nearest = m;
            bestRowDistance = rowDistance;
            bestColumnDistance = columnDistance;
        }
    }
    return nearest;
}

} // namespace

LetterPad::LetterPad(HWND parent, HINSTANCE instance, int firstId, Scale scale, POINT origin,
                     HFONT font)
    : parent_(parent), firstId_(firstId), font_(font) {
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        captions_[indexOf(n)] = wideText(findLetter(n)->buttonCaption);
    }
    registerWindowClass(instance, kWindowClass, &ownedWindowProcedure<LetterPad>);
    const RECT area = layOut(scale, origin);
    // Made where it goes, so that it is not moved again before the first frame.
    HWND created = CreateWindowExW(0, kWindowClass, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                   area.left, area.top, area.right - area.left,
                                   area.bottom - area.top, parent, nullptr, instance, this);
    if (created == nullptr) {
        throwLastError("CreateWindowExW(letter pad)");
    }
    openTheme();
}

// The window's destruction no longer reaches this object (see Handles.h), so what it would do at
// WM_DESTROY is done here.
LetterPad::~LetterPad() {
    dropAccessible();
}

HDWP LetterPad::place(HDWP moves, Scale scale, POINT origin, HFONT font) {
    font_ = font;
    const RECT area = layOut(scale, origin);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (moves != nullptr) {
        moves = DeferWindowPos(moves, handle(), nullptr, area.left, area.top, width, height, flags);
    }
    if (moves == nullptr) {
        SetWindowPos(handle(), nullptr, area.left, area.top, width, height, flags);
    }
    InvalidateRect(handle(), nullptr, FALSE); // the same size may hold other buttons
    return moves;
}

const std::wstring& LetterPad::caption(LetterNumber n) const {
    static const std::wstring none;
    return isLetter(n) ? captions_[indexOf(n)] : none;
}

RECT LetterPad::buttonRect(LetterNumber n) const {
    if (!isLetter(n)) {
        return {};
    }
    RECT rect = buttons_[indexOf(n)];
    MapWindowPoints(handle(), parent_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT LetterPad::layOut(Scale scale, POINT origin) {
    RECT area{};
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        RECT& button = buttons_[indexOf(n)];
        button = scale.rect(letterButtonRect(n), origin);
        UnionRect(&area, &area, &button);
    }
    for (RECT& button : buttons_) {
        OffsetRect(&button, -area.left, -area.top);
    }
    return area;
}

LRESULT LetterPad::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_LBUTTONDOWN:
        onMouseDown(at);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(at);
        return 0;
    case WM_LBUTTONUP:
        onMouseUp(at);
        return 0;
    case WM_CAPTURECHANGED:
        onCaptureChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CANCELMODE:
        onCaptureLost();
        return DefWindowProcW(handle(), message, wParam, lParam);
    case WM_KEYDOWN:
        onKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        onKeyUp(wParam);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_BUTTON |
               (keepsTab(reinterpret_cast<const MSG*>(lParam)) ? DLGC_WANTTAB : 0);
    case WM_SETFOCUS:
        onFocusEntered();
        onFocusChanged(true);
        return 0;
    case WM_KILLFOCUS:
        onFocusChanged(false);
        return 0;
    case WM_UPDATEUISTATE:
        onUiStateChanged();
        return DefWindowProcW(handle(), message, wParam, lParam);
    case WM_GETOBJECT:
        return onGetObject(message, wParam, lParam);
    case kClickMessage:
        onClickAsked(static_cast<LetterNumber>(wParam));
        return 0;
    case WM_DESTROY: // with its parent, before this object
        dropAccessible();
        return 0;
    case WM_THEMECHANGED:
        onThemeChanged();
        return 0;
    default:
        return DefWindowProcW(handle(), message, wParam, lParam);
    }
}

// The first paint goes straight to the window, as the main window's does; every later one is
// drawn off screen first, so that a button pressed does not flicker through the scene below it.
void LetterPad::onPaint() {
    PaintScope paint(handle());
    const RECT area = paint.area();
    const bool first = !painted_;
    painted_ = true;
    if (first) {
        draw(paint.dc(), area);
    } else {
        drawBuffered(paint.dc(), area, [&](HDC dc) { draw(dc, area); });
    }
}

void LetterPad::draw(HDC dc, const RECT& area) {
    drawParentBelow(dc, area);
    const bool focusShown =
        hasFocus_ && (SendMessageW(handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
    const COLORREF colour = textColour(kLetterButtonTextColour);
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        const RECT& button = buttons_[indexOf(n)];
        if (!overlaps(button, area)) {
            continue;
        }
        const ButtonFaceState state{.pressed = isPressed(n),
                                    .focused = focusShown && n == focused_};
        drawButtonFace(dc, theme_.get(), button, state, font_, captions_[indexOf(n)], colour);
    }
}

// The scene between the buttons and in their see-through corners: the parent draws itself into
// `dc`, clipped to `area`, with its own client area's coordinates.
void LetterPad::drawParentBelow(HDC dc, const RECT& area) {
    POINT corner{0, 0};
    MapWindowPoints(handle(), parent_, &corner, 1);
    SavedDcState state(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    OffsetViewportOrgEx(dc, -corner.x, -corner.y, nullptr);
    SendMessageW(parent_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

LetterNumber LetterPad::letterAt(POINT at) const {
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        if (PtInRect(&buttons_[indexOf(n)], at)) {
            return n;
        }
    }
    return 0;
}

// A press takes the focus as a push button does, on a button or between them.
void LetterPad::onMouseDown(POINT at) {
    if (GetFocus() != handle()) {
        SetFocus(handle());
    }
    const LetterNumber n = letterAt(at);
    if (n == 0 || held_ != 0) {
        return;
    }
    moveFocus(n);
    hold(n, false);
    SetCapture(handle());
}

void LetterPad::onMouseMove(POINT at) {
    if (held_ != 0 && !heldByKey_) {
        setShownPressed(letterAt(at) == held_);
    }
}

void LetterPad::onMouseUp(POINT at) {
    if (held_ == 0 || heldByKey_) {
        return;
    }
    const LetterNumber n = held_;
    const bool onIt = letterAt(at) == n;
    letGo();
    ReleaseCapture();
    if (onIt) {
        click(n);
    }
}

void LetterPad::onKeyDown(WPARAM key) {
    if (held_ != 0) {
        return; // the key repeating, or the mouse holding a button
    }
    switch (key) {
    case VK_SPACE:
        hold(focused_, true);
        break;
    case VK_TAB:
        if (GetKeyState(VK_SHIFT) < 0) {
            moveFocus(focused_ > 1 ? focused_ - 1 : focused_);
        } else {
            moveFocus(focused_ < kLetterCount ? focused_ + 1 : focused_);
        }
        break;
    case VK_LEFT:
        moveFocus(focused_ > 1 ? focused_ - 1 : focused_);
        break;
    case VK_RIGHT:
        moveFocus(focused_ < kLetterCount ? focused_ + 1 : focused_);
        break;
    case VK_UP:
        moveFocus(letterInNextRow(focused_, -1));
        break;
    case VK_DOWN:
        moveFocus(letterInNextRow(focused_, +1));
        break;
    default:
        break;
    }
}

void LetterPad::onKeyUp(WPARAM key) {
    if (key != VK_SPACE || held_ == 0 || !heldByKey_) {
        return;
    }
    const LetterNumber n = held_;
    letGo();
    click(n);
}

// Another window took the mouse (a menu, a message box): the held button comes up unclicked.
void LetterPad::onCaptureLost() {
    if (held_ != 0 && !heldByKey_) {
        letGo();
    }
}

// Each button is a stop of Tab's of its own, in the letters' order, as 60 button windows would
// be: Tab stays in the pad but from its last button, Shift+Tab but from its first.
bool LetterPad::keepsTab(const MSG* message) const {
    if (message == nullptr || message->message != WM_KEYDOWN || message->wParam != VK_TAB) {
        return false;
    }
    return GetKeyState(VK_SHIFT) < 0 ? focused_ > 1 : focused_ < kLetterCount;
}

// Tab brings the focus in on the first button, Shift+Tab on the last; anything else (a click, the
// window becoming active again) on the button that had it last.
void LetterPad::onFocusEntered() {
    if (GetKeyState(VK_TAB) < 0) {
        moveFocus(GetKeyState(VK_SHIFT) < 0 ? kLetterCount : 1);
    }
}

// Focus gone with Space held lets the button come up unclicked, as a push button does.
void LetterPad::onFocusChanged(bool hasFocus) {
    hasFocus_ = hasFocus;
    if (!hasFocus && held_ != 0 && heldByKey_) {
        letGo();
    }
    invalidate(focused_);
    if (hasFocus) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, handle(), OBJID_CLIENT, focused_);
    }
}

void LetterPad::onCaptureChanged(HWND taker) {
    if (taker != handle()) {
        onCaptureLost();
    }
}

// The focus rectangle may come or go.
void LetterPad::onUiStateChanged() {
    invalidate(focused_);
}

// Assistive technology asks for the pad's buttons; any other object is the system's to answer.
LRESULT LetterPad::onGetObject(UINT message, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) {
        return DefWindowProcW(handle(), message, wParam, lParam);
    }
    if (accessible_ == nullptr) {
        accessible_ = new LetterPadAccessible(*this);
    }
    return accessible_->answer(wParam);
}

void LetterPad::onClickAsked(LetterNumber n) {
    if (isLetter(n)) {
        click(n);
    }
}

void LetterPad::onThemeChanged() {
    openTheme();
    InvalidateRect(handle(), nullptr, FALSE);
}

void LetterPad::openTheme() {
    theme_.reset(IsAppThemed() ? OpenThemeData(handle(), L"BUTTON") : nullptr);
}

void LetterPad::hold(LetterNumber n, bool byKey) {
    held_ = n;
    heldByKey_ = byKey;
    shownPressed_ = true;
    showStateOf(n);
}

void LetterPad::letGo() {
    const LetterNumber n = held_;
    held_ = 0;
    heldByKey_ = false;
    shownPressed_ = false;
    showStateOf(n);
}

void LetterPad::setShownPressed(bool shown) {
    if (shownPressed_ != shown) {
        shownPressed_ = shown;
        showStateOf(held_);
    }
}

void LetterPad::moveFocus(LetterNumber n) {
    if (n != focused_) {
        invalidate(focused_);
        focused_ = n;
        invalidate(focused_);
        if (hasFocus_) {
            NotifyWinEvent(EVENT_OBJECT_FOCUS, handle(), OBJID_CLIENT, focused_);
        }
    }
}

void LetterPad::focusLetter(LetterNumber n) {
    if (!isLetter(n)) {
        return;
    }
    moveFocus(n);
    if (GetFocus() != handle()) {
        SetFocus(handle());
    }
}

bool LetterPad::clickLater(LetterNumber n) {
    return isLetter(n) && PostMessageW(handle(), kClickMessage, static_cast<WPARAM>(n), 0) != 0;
}

void LetterPad::click(LetterNumber n) {
    SendMessageW(parent_, WM_COMMAND, MAKEWPARAM(firstId_ + n, BN_CLICKED),
                 reinterpret_cast<LPARAM>(handle()));
}

// Assistive technology's references to the pad's object stay valid and get no more answers.
void LetterPad::dropAccessible() {
    if (accessible_ != nullptr) {
        accessible_->disconnect();
        accessible_->Release();
        accessible_ = nullptr;
    }
}

// Button n redrawn, and assistive technology told that its state changed.
void LetterPad::showStateOf(LetterNumber n) {
    if (isLetter(n)) {
        invalidate(n);
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, handle(), OBJID_CLIENT, n);
    }
}

void LetterPad::invalidate(LetterNumber n) {
    if (isLetter(n)) {
        InvalidateRect(handle(), &buttons_[indexOf(n)], FALSE);
    }
}

} // namespace lember::win32
