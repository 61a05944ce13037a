#include "win32/MainWindow.h"

#include "content/CardLayout.h"
#include "content/DrawingScale.h"
#include "content/WindowLayout.h"
#include "sound/WideText.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "win32/DesignedFonts.h"
#include "win32/Handles.h"
#include "win32/LetterPad.h"
#include "win32/Pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The main window on a display of its own (Wine on Xvfb, see on-display.sh): the drawing's scale
// and place for the client area, the buttons where the scaled drawing has them, and fullscreen
// over the monitor and back to the placement the window had.

namespace lember::win32 {
namespace {

void pumpMessages() {
    for (int round = 0; round < 20; ++round) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// A child window's place in its parent's client area.
RECT placeInParent(HWND child) {
    RECT rect = windowRect(child);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool fullScreenItemChecked(HWND window) {
    // Below the studio's item, the first.
    return (GetMenuState(GetSubMenu(GetMenu(window), 0), 1, MF_BYPOSITION) & MF_CHECKED) != 0;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The scene as WM_PRINTCLIENT draws it into a bitmap of the client area's size whose every pixel
// was `ground` before, clipped to `clip` when one is given; one pixel a value, row by row.
std::vector<std::uint32_t> printedScene(HWND window, const RECT* clip, COLORREF ground) {
    const SIZE size = clientSize(window);
    std::uint32_t* bits = nullptr;
    const Picture target = newPicture(size.cx, size.cy, bits);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) *
                                      static_cast<std::size_t>(size.cy));
    if (!target.bitmap || !dc) {
        ADD_FAILURE() << "no bitmap to print the scene into";
        return pixels;
    }
    {
        SelectedObject selected(dc.get(), target.bitmap.get());
        SetDCBrushColor(dc.get(), ground);
        const RECT all{0, 0, size.cx, size.cy};
        FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        if (clip != nullptr) {
            HRGN region = CreateRectRgnIndirect(clip);
            SelectClipRgn(dc.get(), region);
            DeleteObject(region);
        }
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        GdiFlush();
        std::memcpy(pixels.data(), bits, pixels.size() * sizeof(std::uint32_t));
    }
    return pixels;
}

// What the window shows in `area` of its client area, read back from its DC; one pixel a value.
std::vector<std::uint32_t> shownPixels(HWND window, RECT area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::uint32_t* bits = nullptr;
    const Picture target = newPicture(width, height, bits);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    HDC shown = GetDC(window);
    if (!target.bitmap || !dc || shown == nullptr) {
        ADD_FAILURE() << "no bitmap to read the window into";
    } else {
        SelectedObject selected(dc.get(), target.bitmap.get());
        BitBlt(dc.get(), 0, 0, width, height, shown, area.left, area.top, SRCCOPY);
        GdiFlush();
        std::memcpy(pixels.data(), bits, pixels.size() * sizeof(std::uint32_t));
    }
    if (shown != nullptr) {
        ReleaseDC(window, shown);
    }
    return pixels;
}

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() {
        window_.show(SW_SHOWNORMAL);
        pumpMessages();
    }

    // Gives the window a client area of `size`, its frame and menu bar kept.
    void resizeClientTo(SIZE size) {
        const RECT outer = windowRect(window_.handle());
        const SIZE client = clientSize(window_.handle());
        SetWindowPos(window_.handle(), nullptr, 0, 0,
                     outer.right - outer.left + size.cx - client.cx,
                     outer.bottom - outer.top + size.cy - client.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pumpMessages();
    }

    // A key pressed and released as the keyboard does it, its messages taken as the program's
    // message loop takes them: the window's own translation first.
    void pressKey(WORD key, bool withShift = false) {
        std::vector<INPUT> inputs;
        const auto add = [&](WORD code, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = code;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        };
        if (withShift) {
            add(VK_SHIFT, false);
        }
        add(key, false);
        add(key, true);
        if (withShift) {
            add(VK_SHIFT, true);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        for (int round = 0; round < 5; ++round) {
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (!window_.translateShortcut(message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            Sleep(5);
        }
    }

    // Where the keyboard focus is: "letter N" on the letter pad, a button's caption, or "none".
    std::string focusName() const {
        HWND focused = GetFocus();
        if (focused == window_.letterPad().handle()) {
            return "letter " + std::to_string(window_.letterPad().focusedLetter());
        }
        for (const ButtonLook* look :
             {&kScorePanel.modeButtons[0].look, &kScorePanel.modeButtons[1].look}) {
            if (focused != nullptr && focused == FindWindowExW(window_.handle(), nullptr, L"BUTTON",
                                                               wideText(look->caption).c_str())) {
                return std::string(look->caption);
            }
        }
        return focused == nullptr ? "none" : "another window";
    }

    test::RecordingSoundPlayer player_;
    DesignedFonts fonts_{{}};
    Pictures pictures_{GetModuleHandleW(nullptr)};
    MainWindow window_{GetModuleHandleW(nullptr), player_, fonts_, pictures_};
};

// The drawing is scaled by min(width / 784, height / 542) and centred; every letter button's
// edges are the scaled drawing's edges, each rounded on its own.
TEST_F(MainWindowTest, TheDrawingIsScaledToFitTheClientAreaAndCentred) {
    ASSERT_EQ(window_.scale().factor, 1.0) << "the tests' screen is at 96 dpi";
    const struct {
        SIZE client;
        double factor;
        POINT origin;
    } cases[] = {
        {{784, 542}, 1.0, {0, 0}},           {{1568, 1084}, 2.0, {0, 0}},
        {{1000, 700}, 1000.0 / 784, {0, 4}}, // a band below and above
        {{1960, 1084}, 2.0, {196, 0}},       // bands left and right
        {{392, 300}, 0.5, {0, 14}},          // smaller than designed
        {{784, 542}, 1.0, {0, 0}},           // and back
    };
    for (const auto& c : cases) {
        resizeClientTo(c.client);
        const SIZE client = clientSize(window_.handle());
        ASSERT_EQ(client.cx, c.client.cx);
        ASSERT_EQ(client.cy, c.client.cy);
        EXPECT_DOUBLE_EQ(window_.scale().factor, c.factor) << c.client.cx << " x " << c.client.cy;
        EXPECT_EQ(window_.drawingOrigin().x, c.origin.x) << c.client.cx << " x " << c.client.cy;
        EXPECT_EQ(window_.drawingOrigin().y, c.origin.y) << c.client.cx << " x " << c.client.cy;
        for (const LetterNumber n : {1, 48, 60}) {
            const Rect designed = letterButtonRect(n);
            const RECT expected{
                c.origin.x + scaledCoordinate(designed.x, c.factor),
                c.origin.y + scaledCoordinate(designed.y, c.factor),
                c.origin.x + scaledCoordinate(designed.x + designed.width, c.factor),
                c.origin.y + scaledCoordinate(designed.y + designed.height, c.factor)};
            EXPECT_TRUE(sameRect(window_.letterPad().buttonRect(n), expected))
                << "letter " << n << " at " << c.client.cx << " x " << c.client.cy;
        }
    }
}

// What a themed button's see-through corners show is the scene drawn clipped to the button: that
// part of the scene must be what the whole scene has there, wherever the part lies (over the
// buttons, across the title, a card's edge or the score panel's), at the designed size and scaled.
TEST_F(MainWindowTest, TheSceneDrawnForAPartOfTheWindowIsTheWholeScenesThere) {
    window_.setCardVisible(1, true); // card01.jpg is among the tests' pictures
    window_.setRightText("1234");
    const COLORREF ground = RGB(1, 2, 3);
    for (const SIZE client : {SIZE{784, 542}, SIZE{1568, 1084}}) {
        resizeClientTo(client);
        const double factor = window_.scale().factor;
        const POINT origin = window_.drawingOrigin();
        const auto placed = [&](Rect designed) {
            return RECT{origin.x + scaledCoordinate(designed.x, factor),
                        origin.y + scaledCoordinate(designed.y, factor),
                        origin.x + scaledCoordinate(designed.x + designed.width, factor),
                        origin.y + scaledCoordinate(designed.y + designed.height, factor)};
        };
        std::vector<RECT> parts;
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            parts.push_back(window_.letterPad().buttonRect(n));
        }
        parts.push_back(placeInParent(GetDlgItem(window_.handle(), 2001)));
        parts.push_back(placeInParent(GetDlgItem(window_.handle(), 2002)));
        const Rect card = findCard(1)->panel;
        const Rect panel = kScorePanel.panel;
        for (const Rect designed : {
                 Rect{150, 120, 60, 30}, // across two title words
                 Rect{60, 70, 30, 30},   // inside the first word, away from where it starts
                 Rect{190, 150, 40, 25}, // inside the second word, away from where it starts
                 Rect{card.x - 4, card.y + 20, 30, 30},                 // a card's left edge
                 Rect{card.x + card.width / 2, card.y + 8, 20, 20},     // inside the card
                 Rect{panel.x + panel.width - 10, panel.y + 5, 30, 40}, // the panel's right edge
                 Rect{panel.x + 120, panel.y + 15, 60, 20},             // the right count
                 Rect{5, 540, 1, 1},                                    // a single pixel
             }) {
            parts.push_back(placed(designed));
        }

        const std::vector<std::uint32_t> whole = printedScene(window_.handle(), nullptr, ground);
        for (const RECT& part : parts) {
            const std::vector<std::uint32_t> clipped =
                printedScene(window_.handle(), &part, ground);
            int differing = 0;
            for (LONG y = std::max(part.top, 0L); y < std::min(part.bottom, client.cy); ++y) {
                for (LONG x = std::max(part.left, 0L); x < std::min(part.right, client.cx); ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * client.cx + x;
                    differing += clipped[at] != whole[at] ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0)
                << "in (" << part.left << ", " << part.top << ") - (" << part.right << ", "
                << part.bottom << ") at " << client.cx << " x " << client.cy;
        }
    }
}

// The first paint draws straight into the window and every later one through a buffer: both show
// the same. Read where no button lies, above the buttons and the score panel: the title over the
// top picture and the card area.
TEST_F(MainWindowTest, TheFirstPaintShowsWhatEveryRepaintShows) {
    const RECT scenery{0, 0, kMainClientSize.width, kScorePanel.panel.y};
    const std::vector<std::uint32_t> first = shownPixels(window_.handle(), scenery);
    InvalidateRect(window_.handle(), nullptr, FALSE);
    UpdateWindow(window_.handle());
    pumpMessages();
    const std::vector<std::uint32_t> again = shownPixels(window_.handle(), scenery);
    ASSERT_EQ(first.size(), again.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        differing += (first[i] & 0xFFFFFFu) != (again[i] & 0xFFFFFFu) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "of " << first.size() << " pixels";
    // Not a window left unpainted twice over: the top picture is not one colour.
    EXPECT_NE(std::count(first.begin(), first.end(), first.front()),
              static_cast<std::ptrdiff_t>(first.size()));
}

TEST_F(MainWindowTest, AMinimisedWindowKeepsItsScale) {
    resizeClientTo({1568, 1084});
    ShowWindow(window_.handle(), SW_MINIMIZE);
    pumpMessages();
    EXPECT_EQ(window_.scale().factor, 2.0);
    ShowWindow(window_.handle(), SW_RESTORE);
    pumpMessages();
    EXPECT_EQ(window_.scale().factor, 2.0);
}

// Fullscreen covers the monitor with the window, its menu bar kept and its item checked; leaving
// it puts the window back where it was, at the size it had.
TEST_F(MainWindowTest, FullScreenCoversTheMonitorAndLeavingItRestoresThePlacement) {
    resizeClientTo({900, 600});
    const RECT before = windowRect(window_.handle());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window_.handle(), MONITOR_DEFAULTTONEAREST), &monitor);

    window_.onFullScreenTriggered();
    pumpMessages();
    EXPECT_TRUE(window_.isFullScreen());
    EXPECT_TRUE(sameRect(windowRect(window_.handle()), monitor.rcMonitor));
    EXPECT_TRUE(fullScreenItemChecked(window_.handle()));
    EXPECT_NE(GetMenu(window_.handle()), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(window_.handle(), GWL_STYLE) & WS_CAPTION, 0);
    const SIZE client = clientSize(window_.handle());
    EXPECT_DOUBLE_EQ(window_.scale().factor,
                     drawingScaleFor({client.cx, client.cy}, kMainClientSize).factor);

    window_.onLeaveFullScreenTriggered();
    pumpMessages();
    EXPECT_FALSE(window_.isFullScreen());
    EXPECT_TRUE(sameRect(windowRect(window_.handle()), before));
    EXPECT_FALSE(fullScreenItemChecked(window_.handle()));
    EXPECT_EQ(GetWindowLongPtrW(window_.handle(), GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(clientSize(window_.handle()).cx, 900);
    // Escape out of fullscreen does nothing to a window that is not.
    window_.onLeaveFullScreenTriggered();
    pumpMessages();
    EXPECT_TRUE(sameRect(windowRect(window_.handle()), before));
}

// The keys as the message loop hands them over: Escape at start leaves the window as it is, F11
// switches fullscreen on and off, and Escape leaves it.
TEST_F(MainWindowTest, EscapeOnlyLeavesFullScreenAndF11SwitchesIt) {
    const auto press = [this](WPARAM key) {
        MSG message{window_.handle(), WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(window_.translateShortcut(message));
        pumpMessages();
    };
    const struct {
        const char* what;
        WPARAM key;
        bool fullScreen;
    } steps[] = {
        {"Escape at start", VK_ESCAPE, false}, {"F11", VK_F11, true},
        {"F11 again", VK_F11, false},          {"F11 once more", VK_F11, true},
        {"Escape", VK_ESCAPE, false},          {"Escape when not fullscreen", VK_ESCAPE, false},
    };
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(window_.isFullScreen(), step.fullScreen) << step.what;
        EXPECT_EQ(fullScreenItemChecked(window_.handle()), step.fullScreen) << step.what;
    }
}

TEST_F(MainWindowTest, AWindowMaximisedBeforeFullScreenIsMaximisedAgainAfter) {
    ShowWindow(window_.handle(), SW_MAXIMIZE);
    pumpMessages();
    ASSERT_TRUE(IsZoomed(window_.handle()));
    const RECT maximised = windowRect(window_.handle());

    window_.onFullScreenTriggered();
    pumpMessages();
    EXPECT_FALSE(IsZoomed(window_.handle()));

    // Checked as leaving fullscreen leaves the window: on a display without a window manager,
    // Wine's X driver later takes the maximised state from what the X server records of the
    // window, which only a window manager keeps up to date.
    window_.onFullScreenTriggered(); // the menu item again leaves fullscreen
    EXPECT_FALSE(window_.isFullScreen());
    EXPECT_TRUE(IsZoomed(window_.handle()));
    EXPECT_TRUE(sameRect(windowRect(window_.handle()), maximised));
    pumpMessages();

    // Restored, it has the size it had before it was maximised.
    ShowWindow(window_.handle(), SW_RESTORE);
    pumpMessages();
    EXPECT_EQ(clientSize(window_.handle()).cx, kMainClientSize.width);
    EXPECT_EQ(clientSize(window_.handle()).cy, kMainClientSize.height);
}

// The keyboard works from the start, as on Linux: the focus starts on "А а", Tab goes through
// the letters in their order, then the two mode buttons and round to the first letter again, and
// Shift+Tab goes the same way back.
TEST_F(MainWindowTest, TheFocusStartsOnTheFirstLetterAndTabGoesThroughEveryControlInTurn) {
    ASSERT_EQ(GetForegroundWindow(), window_.handle()) << "the test's window is not active";
    EXPECT_EQ(focusName(), "letter 1");
    std::vector<std::string> expected;
    std::vector<std::string> visited;
    for (LetterNumber n = 2; n <= kLetterCount; ++n) {
        expected.push_back("letter " + std::to_string(n));
    }
    expected.push_back(std::string(kScorePanel.modeButtons[0].look.caption));
    expected.push_back(std::string(kScorePanel.modeButtons[1].look.caption));
    expected.push_back("letter 1");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        pressKey(VK_TAB);
        visited.push_back(focusName());
    }
    EXPECT_EQ(visited, expected);

    visited.clear();
    for (int i = 0; i < 4; ++i) {
        pressKey(VK_TAB, true);
        visited.push_back(focusName());
    }
    EXPECT_EQ(visited,
              (std::vector<std::string>{std::string(kScorePanel.modeButtons[1].look.caption),
                                        std::string(kScorePanel.modeButtons[0].look.caption),
                                        "letter 60", "letter 59"}));
}

// The focus comes back where it was when the window is active again.
TEST_F(MainWindowTest, TheFocusComesBackToItsControlWhenTheWindowIsActiveAgain) {
    for (int i = 0; i < kLetterCount + 1; ++i) {
        pressKey(VK_TAB);
    }
    ASSERT_EQ(focusName(), std::string(kScorePanel.modeButtons[1].look.caption));
    SendMessageW(window_.handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(nullptr);
    SendMessageW(window_.handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(focusName(), std::string(kScorePanel.modeButtons[1].look.caption));
}

} // namespace
} // namespace lember::win32
