#include "win32/MainWindow.h"

#include "content/CardLayout.h"
#include "content/Program.h"
#include "content/WindowLayout.h"
#include "win32/AboutDialog.h"
#include "win32/ErrorBox.h"
#include "win32/Painting.h"
#include "win32/WideText.h"

#include <string_view>

namespace lember::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"LemberMainWindow";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

// Control and menu identifiers: letter button n is kLetterButtonId + n.
constexpr int kLetterButtonId = 1000;
constexpr int kLearningModeButtonId = 2001;
constexpr int kTestModeButtonId = 2002;
constexpr int kExitItemId = 3001;
constexpr int kAboutItemId = 3002;
constexpr UINT_PTR kAdvanceTimerId = 1;

std::size_t indexOf(LetterNumber n) {
    return static_cast<std::size_t>(n - 1);
}

void registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExW(&windowClass) == 0) {
        throwLastError("RegisterClassExW");
    }
}

// The outer size of a window whose client area is the designed size, menu bar included.
SIZE frameSize(Dpi dpi) {
    RECT frame{0, 0, dpi.px(kMainClientSize.width), dpi.px(kMainClientSize.height)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, TRUE, kWindowExStyle,
                             static_cast<UINT>(dpi.value));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

HWND createButton(HWND parent, HINSTANCE instance, const std::wstring& caption, int id,
                  DWORD style) {
    HWND button = CreateWindowExW(
        0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (button == nullptr) {
        throwLastError("CreateWindowExW(BUTTON)");
    }
    return button;
}

void appendItem(HMENU menu, int id, std::string_view text) {
    if (!AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), wideText(text).c_str())) {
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

} // namespace

MainWindow::MainWindow(HINSTANCE instance, SoundPlayer& player, DesignedFonts& fonts,
                       Pictures& pictures, SecondsClock clock)
    : instance_(instance), fonts_(fonts), pictures_(pictures), draw_(std::move(clock)),
      cues_(player), trainer_(*this, cues_, draw_) {
    cardTextVisible_.fill(true);
    registerWindowClass(instance_, &MainWindow::windowProcedure);
    const SIZE frame = frameSize(dpi_);
    HWND created = CreateWindowExW(kWindowExStyle, kWindowClass, wideText(program::kName).c_str(),
                                   kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy,
                                   nullptr, nullptr, instance_, this);
    if (created == nullptr) {
        throwLastError("CreateWindowExW(main window)");
    }
    // The screen's density is known once the window exists; the frame follows it.
    dpi_ = windowDpi(created);
    if (!dpi_.unscaled()) {
        const SIZE scaled = frameSize(dpi_);
        SetWindowPos(created, nullptr, 0, 0, scaled.cx, scaled.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    createMenu();
    createButtons();
    onThemeChanged();
}

MainWindow::~MainWindow() = default;

void MainWindow::show(int showCommand) {
    ShowWindow(window_.get(), showCommand);
    UpdateWindow(window_.get());
}

LRESULT CALLBACK MainWindow::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY && self != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return guarded<LRESULT>(window, 0, [&] { return self->dispatch(message, wParam, lParam); });
}

LRESULT MainWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    case WM_DRAWITEM:
        onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_TIMER:
        if (wParam == kAdvanceTimerId) {
            onAdvanceTimeout();
        }
        return 0;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_THEMECHANGED:
        onThemeChanged();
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

void MainWindow::createMenu() {
    UniqueMenu bar(CreateMenu());
    UniqueMenu file(CreatePopupMenu());
    UniqueMenu help(CreatePopupMenu());
    if (!bar || !file || !help) {
        throwLastError("CreateMenu");
    }
    appendItem(file.get(), kExitItemId, kMenuTexts.exit);
    appendItem(help.get(), kAboutItemId, kMenuTexts.about);
    appendSubmenu(bar.get(), std::move(file), kMenuTexts.file);
    appendSubmenu(bar.get(), std::move(help), kMenuTexts.help);
    if (!SetMenu(window_.get(), bar.get())) {
        throwLastError("SetMenu");
    }
    bar.release(); // the window destroys its menu
}

void MainWindow::createButtons() {
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        const LetterEntry* entry = findLetter(n);
        letterButtons_[indexOf(n)] =
            createButton(window_.get(), instance_, wideText(entry->buttonCaption),
                         kLetterButtonId + n, BS_OWNERDRAW);
    }
    learningModeButton_ =
        createButton(window_.get(), instance_, wideText(kScorePanel.learningMode.caption),
                     kLearningModeButtonId, BS_PUSHBUTTON);
    testModeButton_ = createButton(window_.get(), instance_, wideText(kScorePanel.testMode.caption),
                                   kTestModeButtonId, BS_PUSHBUTTON);
    placeButtons();
}

// Puts every button at its designed place and gives it its font, at the window's density.
void MainWindow::placeButtons() {
    const auto place = [this](HWND button, RECT area, const FontLook& look) {
        SetWindowPos(button, nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(look, dpi_)), TRUE);
    };
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        place(letterButtons_[indexOf(n)], dpi_.rect(letterButtonRect(n)), kLetterButtonFont);
    }
    const RECT panel = scorePanelRect();
    const POINT origin{panel.left + dpi_.px(clientOrigin(kScorePanel.look).x),
                       panel.top + dpi_.px(clientOrigin(kScorePanel.look).y)};
    place(learningModeButton_, dpi_.rect(kScorePanel.learningMode.geometry, origin),
          kScorePanel.learningMode.font);
    place(testModeButton_, dpi_.rect(kScorePanel.testMode.geometry, origin),
          kScorePanel.testMode.font);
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

void MainWindow::onLetterClicked(LetterNumber n) {
    trainer_.letterPressed(n);
}

void MainWindow::onTestModeClicked() {
    trainer_.enterTestMode();
}

void MainWindow::onLearningModeClicked() {
    trainer_.enterLearningMode();
}

void MainWindow::onAdvanceTimeout() {
    trainer_.advanceTimerElapsed();
}

void MainWindow::onExitTriggered() {
    SendMessageW(window_.get(), WM_CLOSE, 0, 0);
}

void MainWindow::onAboutTriggered() {
    if (aboutDialog_ != nullptr) {
        aboutDialog_->showModal(window_.get());
    }
}

void MainWindow::onCommand(int id) {
    if (id > kLetterButtonId && id <= kLetterButtonId + kLetterCount) {
        onLetterClicked(id - kLetterButtonId);
    } else if (id == kLearningModeButtonId) {
        onLearningModeClicked();
    } else if (id == kTestModeButtonId) {
        onTestModeClicked();
    } else if (id == kExitItemId) {
        onExitTriggered();
    } else if (id == kAboutItemId) {
        onAboutTriggered();
    }
}

void MainWindow::onDrawItem(const DRAWITEMSTRUCT& item) {
    const LetterNumber n = static_cast<LetterNumber>(item.CtlID) - kLetterButtonId;
    if (const LetterEntry* entry = findLetter(n)) {
        drawButtonFace(item.hDC, buttonTheme_.get(), item, fonts_.font(kLetterButtonFont, dpi_),
                       wideText(entry->buttonCaption), textColour(kLetterButtonTextColour));
    }
}

void MainWindow::onDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = {dpi};
    SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    placeButtons();
    InvalidateRect(window_.get(), nullptr, FALSE);
}

void MainWindow::onThemeChanged() {
    buttonTheme_.reset(IsAppThemed() ? OpenThemeData(window_.get(), L"BUTTON") : nullptr);
}

// A closed window takes no more ticks: a quiz's pending advance is dropped with it.
void MainWindow::onClose() {
    setAdvanceTimer(false);
    DestroyWindow(window_.get());
}

void MainWindow::onDestroy() {
    PostQuitMessage(0);
}

void MainWindow::onPaint() {
    PaintScope paint(window_.get());
    RECT client{};
    GetClientRect(window_.get(), &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    // Drawn off screen first, so a repaint never flickers through its layers.
    UniqueMemoryDc buffer(CreateCompatibleDC(paint.dc()));
    UniqueBitmap pixels(CreateCompatibleBitmap(paint.dc(), width, height));
    if (!buffer || !pixels) {
        paintScene(paint.dc());
        return;
    }
    {
        SelectedObject selected(buffer.get(), pixels.get());
        paintScene(buffer.get());
        BitBlt(paint.dc(), 0, 0, width, height, buffer.get(), 0, 0, SRCCOPY);
    }
}

// Creation order is stacking order: pictures and title first, then the cards, then the score
// panel; the buttons are child windows above all of it.
void MainWindow::paintScene(HDC dc) {
    RECT client{};
    GetClientRect(window_.get(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    drawPicture(dc, pictures_.picture(kTopPicture.resource), dpi_.rect(kTopPicture.box),
                PictureFit::Unscaled, dpi_);
    for (const LabelLook& word : kTitleWords) {
        drawLabel(dc, fonts_.font(word.font, dpi_), wideText(word.text), textColour(word.colour),
                  dpi_.point(word.position));
    }
    drawPicture(dc, pictures_.picture(kBottomPicture.resource), dpi_.rect(kBottomPicture.box),
                PictureFit::Unscaled, dpi_);
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        if (cardVisible_[indexOf(n)]) {
            paintCard(dc, n);
        }
    }
    paintScorePanel(dc);
}

// A card: its frame over the window's background, then word, letter, picture and extras, in
// their stacking order; the texts only while they are visible.
void MainWindow::paintCard(HDC dc, LetterNumber n) {
    const LetterCard* card = findCard(n);
    const RECT panel = cardRect(n);
    drawPanel(dc, panel, kCardPanelLook, dpi_);
    const POINT origin{panel.left + dpi_.px(clientOrigin(kCardPanelLook).x),
                       panel.top + dpi_.px(clientOrigin(kCardPanelLook).y)};
    SavedDcState state(dc);
    IntersectClipRect(dc, panel.left, panel.top, panel.right, panel.bottom);
    const bool textsShown = cardTextVisible_[indexOf(n)];
    const auto text = [&](const CardText& cardText) {
        if (textsShown) {
            const POINT at = dpi_.point(cardText.position);
            drawLabel(dc, fonts_.font({kCardTextFamily, cardText.pixelHeight, true}, dpi_),
                      wideText(cardText.text), textColour(cardText.colour),
                      {origin.x + at.x, origin.y + at.y});
        }
    };
    text(card->word);
    text(card->letter);
    drawPicture(dc, pictures_.picture(pictureFileName(n)), dpi_.rect(card->pictureBox, origin),
                PictureFit::Unscaled, dpi_);
    for (const CardText& extra : card->extras) {
        text(extra);
    }
}

void MainWindow::paintScorePanel(HDC dc) {
    const ScorePanelLayout& layout = kScorePanel;
    const RECT panel = scorePanelRect();
    drawPanel(dc, panel, layout.look, dpi_);
    if (!scoreVisible_) {
        return;
    }
    const POINT origin{panel.left + dpi_.px(clientOrigin(layout.look).x),
                       panel.top + dpi_.px(clientOrigin(layout.look).y)};
    // A long count grows to the right up to the panel's edge, like a label inside its panel.
    SavedDcState state(dc);
    IntersectClipRect(dc, panel.left, panel.top, panel.right, panel.bottom);
    const auto label = [&](const LabelLook& look, const std::wstring& text) {
        const POINT at = dpi_.point(look.position);
        drawLabel(dc, fonts_.font(look.font, dpi_), text, textColour(look.colour),
                  {origin.x + at.x, origin.y + at.y});
    };
    label(layout.rightCaption, wideText(layout.rightCaption.text));
    label(layout.rightCount, rightText_);
    label(layout.errorCaption, wideText(layout.errorCaption.text));
    label(layout.errorCount, errorText_);
}

RECT MainWindow::cardRect(LetterNumber n) const {
    const LetterCard* card = findCard(n);
    return card != nullptr ? dpi_.rect(card->panel) : RECT{};
}

RECT MainWindow::scorePanelRect() const {
    return dpi_.rect(kScorePanel.panel);
}

void MainWindow::invalidate(const RECT& area) {
    InvalidateRect(window_.get(), &area, FALSE);
}

} // namespace lember::win32
