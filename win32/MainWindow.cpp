#include "win32/MainWindow.h"

#include "content/CardLayout.h"
#include "content/Program.h"
#include "content/WindowLayout.h"
#include "sound/WideText.h"
#include "win32/AboutDialog.h"
#include "win32/ErrorBox.h"
#include "win32/OwnedWindow.h"
#include "win32/Painting.h"

#include <string_view>

namespace lember::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"LemberMainWindow";
constexpr int kIconId = 1;
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

// Control and menu identifiers: letter button n is kLetterButtonId + n, the score panel's mode
// button i is kModeButtonId + i.
constexpr int kLetterButtonId = 1000;
constexpr int kModeButtonId = 2001;
constexpr int kExitItemId = 3001;
constexpr int kAboutItemId = 3002;
constexpr int kFullScreenItemId = 3003;
constexpr int kLeaveFullScreenId = 3004; // Escape, which has no menu item
constexpr int kStudioItemId = 3005;
constexpr UINT_PTR kAdvanceTimerId = 1;

std::size_t indexOf(LetterNumber n) {
    return static_cast<std::size_t>(n - 1);
}

// The outer size of a window whose client area is the designed size, menu bar included.
SIZE mainFrameSize(Dpi dpi) {
    return frameSize({dpi.px(kMainClientSize.width), dpi.px(kMainClientSize.height)}, kWindowStyle,
                     true, kWindowExStyle, dpi);
}

// A button made where it goes and with its font, so that it is not moved or measured again.
HWND createButton(HWND parent, HINSTANCE instance, const std::wstring& caption, int id, DWORD style,
                  RECT area, HFONT font) {
    HWND button =
        CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                        area.left, area.top, area.right - area.left, area.bottom - area.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (button == nullptr) {
        throwLastError("CreateWindowExW(BUTTON)");
    }
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}

// An item whose `shortcut` is shown at the menu's right edge, as Windows menus show one.
void appendItem(HMENU menu, int id, std::string_view text, std::wstring_view shortcut = {}) {
    std::wstring caption = wideText(text);
    if (!shortcut.empty()) {
        caption.append(L"\t").append(shortcut);
    }
    if (!AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), caption.c_str())) {
        throwLastError("AppendMenuW");
    }
}

void appendSubmenu(HMENU bar, UniqueMenu submenu, std::string_view text) {
    if (!AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.get()),
                     wideText(text).c_str())) {
        throwLastError("AppendMenuW");
    }
    submenu.release(); // destroyed with the menu bar from now on
}

// The menu bar, made before the window so that the window is created with it: set afterwards, it
// would change the window's frame once more before the first frame.
UniqueMenu createMenuBar() {
    UniqueMenu bar(CreateMenu());
    UniqueMenu file(CreatePopupMenu());
    UniqueMenu help(CreatePopupMenu());
    if (!bar || !file || !help) {
        throwLastError("CreateMenu");
    }
    appendItem(file.get(), kStudioItemId, kMenuTexts.studio);
    appendItem(file.get(), kFullScreenItemId, kMenuTexts.fullScreen, L"F11");
    if (!AppendMenuW(file.get(), MF_SEPARATOR, 0, nullptr)) {
        throwLastError("AppendMenuW");
    }
    appendItem(file.get(), kExitItemId, kMenuTexts.exit);
    appendItem(help.get(), kAboutItemId, kMenuTexts.about);
    appendSubmenu(bar.get(), std::move(file), kMenuTexts.file);
    appendSubmenu(bar.get(), std::move(help), kMenuTexts.help);
    return bar;
}

// Where a label drawn at `at` with a font `height` pixels high can put ink, with room to spare:
// from a height left of and above its origin down to three heights below it, and to the client
// area's right edge, however long its text.
RECT labelReach(POINT at, int height, const RECT& client) {
    return {at.x - height, at.y - height, client.right, at.y + 3 * height};
}

// The designed origin of what the score panel holds, its two mode buttons among it.
Point scorePanelInside() {
    return {kScorePanel.panel.x + clientOrigin(kScorePanel.look).x,
            kScorePanel.panel.y + clientOrigin(kScorePanel.look).y};
}

} // namespace

MainWindow::MainWindow(HINSTANCE instance, SoundPlayer& player, DesignedFonts& fonts,
                       Pictures& pictures, SecondsClock clock)
    : instance_(instance), scaledFonts_(fonts), scaledPictures_(pictures),
      session_(*this, player, std::move(clock)) {
    cardTextVisible_.fill(true);
    registerWindowClass(instance_, kWindowClass, &ownedWindowProcedure<MainWindow>, kIconId);
    const SIZE frame = mainFrameSize(dpi_);
    UniqueMenu menu = createMenuBar();
    HWND created = CreateWindowExW(kWindowExStyle, kWindowClass, wideText(program::kName).c_str(),
                                   kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy,
                                   nullptr, menu.get(), instance_, this);
    if (created == nullptr) {
        throwLastError("CreateWindowExW(main window)");
    }
    menu.release(); // the window destroys its menu
    // The screen's density is known once the window exists; the frame follows it.
    dpi_ = windowDpi(created);
    if (!dpi_.unscaled()) {
        const SIZE scaled = mainFrameSize(dpi_);
        SetWindowPos(created, nullptr, 0, 0, scaled.cx, scaled.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    createShortcuts();
    fitDrawing(); // the scale the buttons are made at
    createButtons();
}

MainWindow::~MainWindow() = default;

void MainWindow::show(int showCommand) {
    ShowWindow(window_.get(), showCommand);
    UpdateWindow(window_.get());
}

bool MainWindow::translateShortcut(MSG& message) {
    if (shortcuts_ && TranslateAcceleratorW(window_.get(), shortcuts_.get(), &message) != 0) {
        return true;
    }
    // Tab and Shift+Tab move the focus from control to control as the dialog manager moves it; no
    // other key is left to it (Enter, say, presses no button here).
    const bool tab = message.message == WM_KEYDOWN && message.wParam == VK_TAB;
    return tab && IsDialogMessageW(window_.get(), &message) != 0;
}

LRESULT MainWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_CTLCOLORBTN: {
        // What a push button fills before drawing its face: the window's own ground, not the
        // desktop's button face.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetDCBrushColor(dc, colourRef(kWindowColours.face));
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    case WM_PRINTCLIENT:
        // A button's see-through corners: the scene, clipped to the button by the caller.
        paintScene(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            rememberFocus();
        }
        // Gives the window itself the focus when it becomes active; WM_SETFOCUS passes it on.
        return DefWindowProcW(window_.get(), message, wParam, lParam);
    case WM_SETFOCUS:
        onFocusReturned();
        return 0;
    case WM_TIMER:
        if (wParam == kAdvanceTimerId) {
            onAdvanceTimeout();
        }
        return 0;
    case WM_SIZE:
        onSize();
        return 0;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE:
        onClose();
        return 0;
    case WM_DESTROY:
        onDestroy();
        return 0;
    default:
        return DefWindowProcW(window_.get(), message, wParam, lParam);
    }
}

// F11 switches fullscreen, as its menu item does; Escape leaves it. They act wherever the keyboard
// focus is in the window, a button included.
void MainWindow::createShortcuts() {
    ACCEL keys[] = {
        {FVIRTKEY, VK_F11, static_cast<WORD>(kFullScreenItemId)},
        {FVIRTKEY, VK_ESCAPE, static_cast<WORD>(kLeaveFullScreenId)},
    };
    shortcuts_.reset(CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys))));
    if (!shortcuts_) {
        throwLastError("CreateAcceleratorTableW");
    }
}

// Every button at its designed place at the window's scale, with its font, as placeButtons puts
// them.
void MainWindow::createButtons() {
    letterPad_ =
        std::make_unique<LetterPad>(window_.get(), instance_, kLetterButtonId, scale_,
                                    drawingOrigin_, scaledFonts_.font(kLetterButtonFont, scale_));
    for (std::size_t i = 0; i < modeButtons_.size(); ++i) {
        const ButtonLook& look = kScorePanel.modeButtons[i].look;
        modeButtons_[i] = createButton(window_.get(), instance_, wideText(look.caption),
                                       kModeButtonId + static_cast<int>(i), BS_PUSHBUTTON,
                                       place(look.geometry, scorePanelInside()),
                                       scaledFonts_.font(look.font, scale_));
    }
}

// The drawing's scale and place for the client area as it is now. A minimised window keeps the
// ones it had.
void MainWindow::fitDrawing() {
    RECT client{};
    GetClientRect(window_.get(), &client);
    const Size area{client.right - client.left, client.bottom - client.top};
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    const Size designed{dpi_.px(kMainClientSize.width), dpi_.px(kMainClientSize.height)};
    const DrawingScale fitted = drawingScaleFor(area, designed);
    const Scale scale{fitted.factor * dpi_.scale().factor};
    const POINT origin{fitted.origin.x, fitted.origin.y};
    if (scale == scale_ && origin.x == drawingOrigin_.x && origin.y == drawingOrigin_.y) {
        return;
    }
    scale_ = scale;
    drawingOrigin_ = origin;
    placeButtons();
    RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Puts every button at its designed place at the window's scale and gives it its font; moved
// together, the buttons are redrawn once.
void MainWindow::placeButtons() {
    if (modeButtons_.back() == nullptr) {
        return; // the window is still being created
    }
    HDWP moves = BeginDeferWindowPos(static_cast<int>(1 + modeButtons_.size()));
    const auto put = [&](HWND button, RECT area, const FontLook& look) {
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(scaledFonts_.font(look, scale_)),
                     FALSE);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        if (moves != nullptr) {
            moves =
                DeferWindowPos(moves, button, nullptr, area.left, area.top, width, height, flags);
        }
        if (moves == nullptr) {
            SetWindowPos(button, nullptr, area.left, area.top, width, height, flags);
        }
    };
    moves = letterPad_->place(moves, scale_, drawingOrigin_,
                              scaledFonts_.font(kLetterButtonFont, scale_));
    for (std::size_t i = 0; i < modeButtons_.size(); ++i) {
        const ButtonLook& look = kScorePanel.modeButtons[i].look;
        put(modeButtons_[i], place(look.geometry, scorePanelInside()), look.font);
    }
    if (moves != nullptr) {
        EndDeferWindowPos(moves);
    }
}

void MainWindow::setCardVisible(LetterNumber n, bool visible) {
    if (isLetter(n) && cardVisible_[indexOf(n)] != visible) {
        cardVisible_[indexOf(n)] = visible;
        invalidate(cardRect(n));
    }
}

void MainWindow::setCardTextVisible(LetterNumber n, bool visible) {
    if (isLetter(n) && cardTextVisible_[indexOf(n)] != visible) {
        cardTextVisible_[indexOf(n)] = visible;
        if (cardVisible_[indexOf(n)]) {
            invalidate(cardRect(n));
        }
    }
}

void MainWindow::setScoreVisible(bool visible) {
    if (scoreVisible_ != visible) {
        scoreVisible_ = visible;
        invalidate(scorePanelRect());
    }
}

// The counts keep their left edge and grow to the right as the number gets longer.
void MainWindow::setErrorText(const std::string& text) {
    errorText_ = wideText(text);
    invalidate(scorePanelRect());
}

void MainWindow::setRightText(const std::string& text) {
    rightText_ = wideText(text);
    invalidate(scorePanelRect());
}

void MainWindow::setAdvanceTimer(bool enabled) {
    if (!enabled) {
        KillTimer(window_.get(), kAdvanceTimerId);
        advanceTimerRunning_ = false;
    } else if (!advanceTimerRunning_) {
        if (SetTimer(window_.get(), kAdvanceTimerId, kAdvanceIntervalMs, nullptr) == 0) {
            throwLastError("SetTimer");
        }
        advanceTimerRunning_ = true;
    }
}

namespace {

bool isUserInput(const MSG& message) {
    const UINT id = message.message;
    return (id >= WM_KEYFIRST && id <= WM_KEYLAST) || (id >= WM_MOUSEFIRST && id <= WM_MOUSELAST) ||
           (id >= WM_NCMOUSEMOVE && id <= WM_NCXBUTTONDBLCLK) || id == WM_INPUT;
}

// The user's two ways of closing a window by its frame or keyboard, which the window would
// otherwise only learn of from input that is dropped: the close box, and Alt+F4.
bool asksToClose(const MSG& message) {
    return (message.message == WM_NCLBUTTONDOWN && message.wParam == HTCLOSE) ||
           (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4);
}

} // namespace

// While the wrong-answer cue plays the window goes on being painted and can be closed, but what
// the user presses, clicks or types meanwhile is dropped rather than queued: otherwise every press
// would play the whole cue again once this one ended. A quit message is put back for the message
// loop.
void MainWindow::whileCuePlays() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (asksToClose(message)) {
            onClose();
        } else if (!isUserInput(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void MainWindow::onLetterClicked(LetterNumber n) {
    session_.letterPressed(n);
    if (destroyAfterPress_) {
        destroyAfterPress_ = false;
        DestroyWindow(window_.get());
    }
}

void MainWindow::onModeClicked(TrainerMode mode) {
    session_.modePressed(mode);
}

void MainWindow::onAdvanceTimeout() {
    session_.advanceTimerElapsed();
}

void MainWindow::onExitTriggered() {
    SendMessageW(window_.get(), WM_CLOSE, 0, 0);
}

void MainWindow::onAboutTriggered() {
    if (aboutDialog_ != nullptr) {
        aboutDialog_->showModal(window_.get());
    }
}

void MainWindow::onStudioTriggered() {
    if (openStudio_) {
        openStudio_();
    }
}

void MainWindow::onFullScreenTriggered() {
    setFullScreen(!fullScreen_);
}

void MainWindow::onLeaveFullScreenTriggered() {
    setFullScreen(false);
}

// Fullscreen is the window without its frame over the whole monitor it is on, its menu bar kept.
// The placement it had (maximised, or where and how large it was) is kept and comes back when it
// leaves. A maximised window is unmarked as one while fullscreen, so that the placement maximises
// it again afterwards.
void MainWindow::setFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) {
        return;
    }
    HWND window = window_.get();
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (fullScreen) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        placementBeforeFullScreen_.length = sizeof(placementBeforeFullScreen_);
        if (!GetWindowPlacement(window, &placementBeforeFullScreen_) ||
            !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
            return;
        }
        fullScreen_ = true;
        SetWindowLongPtrW(window, GWL_STYLE,
                          (style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_MAXIMIZE)) |
                              WS_POPUP);
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        fullScreen_ = false;
        SetWindowLongPtrW(window, GWL_STYLE,
                          (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window, &placementBeforeFullScreen_);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    CheckMenuItem(GetMenu(window), kFullScreenItemId,
                  MF_BYCOMMAND | (fullScreen_ ? MF_CHECKED : MF_UNCHECKED));
    fitDrawing();
}

void MainWindow::onCommand(int id) {
    const int modeButton = id - kModeButtonId;
    if (id > kLetterButtonId && id <= kLetterButtonId + kLetterCount) {
        onLetterClicked(id - kLetterButtonId);
    } else if (modeButton >= 0 && modeButton < static_cast<int>(modeButtons_.size())) {
        onModeClicked(kScorePanel.modeButtons[static_cast<std::size_t>(modeButton)].mode);
    } else if (id == kExitItemId) {
        onExitTriggered();
    } else if (id == kAboutItemId) {
        onAboutTriggered();
    } else if (id == kStudioItemId) {
        onStudioTriggered();
    } else if (id == kFullScreenItemId) {
        onFullScreenTriggered();
    } else if (id == kLeaveFullScreenId) {
        onLeaveFullScreenTriggered();
    }
}

// The control that had the focus when the window lost it, to have it again when the window comes
// back: a menu closed, the About box closed, another program left.
void MainWindow::rememberFocus() {
    HWND focused = GetFocus();
    if (focused != nullptr && IsChild(window_.get(), focused)) {
        focusedControl_ = focused;
    }
}

// The focus starts on the first letter button, as the letter pad starts with it.
void MainWindow::onFocusReturned() {
    HWND control = focusedControl_ != nullptr && IsWindow(focusedControl_) ? focusedControl_
                                                                           : letterPad_->handle();
    SetFocus(control);
}

void MainWindow::onSize() {
    fitDrawing();
}

// On a screen of another density the window takes the size Windows suggests, unless it is
// fullscreen, where it stays over its monitor; the drawing is fitted anew either way.
void MainWindow::onDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = {dpi};
    if (!fullScreen_) {
        SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    scale_ = {0.0}; // fitted anew even where the new scale and place equal the old ones
    fitDrawing();
}

// A closed window takes no more ticks: a quiz's pending advance is dropped with it, and a cue that
// is playing stops. Closed during a press, the window goes once the press has been handled, so
// that no part of the press draws on a window that is gone.
void MainWindow::onClose() {
    if (session_.busy()) {
        session_.close();
        destroyAfterPress_ = true;
        return;
    }
    session_.close();
    DestroyWindow(window_.get());
}

void MainWindow::onDestroy() {
    PostQuitMessage(0);
}

// The first paint goes straight to the window: nothing of the window is on the screen yet for its
// layers to flicker over, and without a buffer the first frame comes sooner and takes less memory.
// Every later paint is drawn off screen first, so that a repaint never flickers through its
// layers.
void MainWindow::onPaint() {
    PaintScope paint(window_.get());
    const bool first = !painted_;
    painted_ = true;
    if (first) {
        paintScene(paint.dc());
    } else {
        drawBuffered(paint.dc(), paint.area(), [this](HDC dc) { paintScene(dc); });
    }
}

// Creation order is stacking order: pictures and title first, then the cards, then the score
// panel; the buttons are child windows above all of it. Only what can reach the DC's clipping box
// is drawn: the letter pad and each mode button have the scene below them drawn for the gaps and
// see-through corners between their faces (WM_PRINTCLIENT, clipped to what they repaint), and
// most of the scene lies elsewhere.
void MainWindow::paintScene(HDC dc) {
    RECT client{};
    GetClientRect(window_.get(), &client);
    RECT needed{};
    const int clipping = GetClipBox(dc, &needed);
    if (clipping == NULLREGION) {
        return;
    }
    if (clipping == ERROR) {
        needed = client;
    }
    fillArea(dc, client, kWindowColours.face); // the bands and the drawing's ground
    const auto picture = [&](const PictureLook& look) {
        const RECT box = place(look.box);
        if (overlaps(box, needed)) {
            drawPicture(dc, scaledPictures_.picture(look.resource, scale_), box,
                        PictureFit::Unscaled);
        }
    };
    picture(kTopPicture);
    for (const LabelLook& word : kTitleWords) {
        const POINT at = place(word.position);
        if (overlaps(labelReach(at, scale_.px(word.font.pixelHeight), client), needed)) {
            drawLabel(dc, scaledFonts_.font(word.font, scale_), wideText(word.text),
                      textColour(word.colour), at);
        }
    }
    picture(kBottomPicture);
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        // A card draws inside its panel only.
        if (cardVisible_[indexOf(n)] && overlaps(cardRect(n), needed)) {
            paintCard(dc, n);
        }
    }
    if (overlaps(scorePanelRect(), needed)) {
        paintScorePanel(dc); // which draws inside its panel only
    }
}

// A card: its frame over the window's background, then word, letter, picture and extras, in
// their stacking order; the texts only while they are visible.
void MainWindow::paintCard(HDC dc, LetterNumber n) {
    const LetterCard* card = findCard(n);
    const RECT panel = cardRect(n);
    drawPanel(dc, panel, kCardPanelLook, scale_);
    const Point inCard{card->panel.x + clientOrigin(kCardPanelLook).x,
                       card->panel.y + clientOrigin(kCardPanelLook).y};
    SavedDcState state(dc);
    IntersectClipRect(dc, panel.left, panel.top, panel.right, panel.bottom);
    const bool textsShown = cardTextVisible_[indexOf(n)];
    const auto text = [&](const CardText& cardText) {
        if (textsShown) {
            drawLabel(dc, scaledFonts_.font({kCardTextFamily, cardText.pixelHeight, true}, scale_),
                      wideText(cardText.text), textColour(cardText.colour),
                      place(cardText.position, inCard));
        }
    };
    text(card->word);
    text(card->letter);
    drawPicture(dc, scaledPictures_.picture(pictureFileName(n), scale_),
                place(card->pictureBox, inCard), PictureFit::Unscaled);
    for (const CardText& extra : card->extras) {
        text(extra);
    }
}

void MainWindow::paintScorePanel(HDC dc) {
    const ScorePanelLayout& layout = kScorePanel;
    const RECT panel = scorePanelRect();
    drawPanel(dc, panel, layout.look, scale_);
    if (!scoreVisible_) {
        return;
    }
    const Point inPanel{layout.panel.x + clientOrigin(layout.look).x,
                        layout.panel.y + clientOrigin(layout.look).y};
    // A long count grows to the right up to the panel's edge, like a label inside its panel.
    SavedDcState state(dc);
    IntersectClipRect(dc, panel.left, panel.top, panel.right, panel.bottom);
    const auto label = [&](const LabelLook& look, const std::wstring& text) {
        drawLabel(dc, scaledFonts_.font(look.font, scale_), text, textColour(look.colour),
                  place(look.position, inPanel));
    };
    label(layout.rightCaption, wideText(layout.rightCaption.text));
    label(layout.rightCount, rightText_);
    label(layout.errorCaption, wideText(layout.errorCaption.text));
    label(layout.errorCount, errorText_);
}

RECT MainWindow::place(Rect designed, Point parentOrigin) const {
    const Rect inDrawing{parentOrigin.x + designed.x, parentOrigin.y + designed.y, designed.width,
                         designed.height};
    return scale_.rect(inDrawing, drawingOrigin_);
}

POINT MainWindow::place(Point designed, Point parentOrigin) const {
    const POINT at = scale_.point({parentOrigin.x + designed.x, parentOrigin.y + designed.y});
    return {drawingOrigin_.x + at.x, drawingOrigin_.y + at.y};
}

RECT MainWindow::cardRect(LetterNumber n) const {
    const LetterCard* card = findCard(n);
    return card != nullptr ? place(card->panel) : RECT{};
}

RECT MainWindow::scorePanelRect() const {
    return place(kScorePanel.panel);
}

void MainWindow::invalidate(const RECT& area) {
    InvalidateRect(window_.get(), &area, FALSE);
}

} // namespace lember::win32
