#include "win32/LetterPad.h"

#include "content/CardLayout.h"
#include "content/WindowLayout.h"
#include "win32/Handles.h"
#include "win32/Pictures.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <oleacc.h>
#include <string>
#include <vector>

// The letter pad in a parent of its own, on a display of its own (Wine on Xvfb, see
// on-display.sh): which clicks a user's presses of the mouse and the keyboard make, what the pad
// shows of its parent between its buttons, first and repainted, and what assistive technology
// finds of its buttons and can do with them.

namespace lember::win32 {
namespace {

constexpr int kFirstId = 1000;
constexpr wchar_t kParentClass[] = L"LemberLetterPadTestParent";

// The parent's drawing: every pixel a colour of its own place in the parent's client area, so a
// pixel shown at the wrong place shows the wrong colour.
COLORREF groundAt(int x, int y) {
    return RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

void pumpMessages() {
    for (int round = 0; round < 10; ++round) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// A parent that keeps the letter buttons' clicks and draws its ground when painted and when a
// child asks it to (WM_PRINTCLIENT).
class Parent {
public:
    Parent() {
        WNDCLASSEXW windowClass{};
        if (!GetClassInfoExW(GetModuleHandleW(nullptr), kParentClass, &windowClass)) {
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = &Parent::procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kParentClass;
            RegisterClassExW(&windowClass);
        }
        std::uint32_t* bits = nullptr;
        ground_ = newPicture(kMainClientSize.width, kMainClientSize.height, bits);
        for (int y = 0; y < kMainClientSize.height; ++y) {
            for (int x = 0; x < kMainClientSize.width; ++x) {
                const COLORREF colour = groundAt(x, y);
                bits[static_cast<std::size_t>(y) * kMainClientSize.width + x] =
                    (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
            }
        }
        RECT outer{0, 0, kMainClientSize.width, kMainClientSize.height};
        AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
        window_.reset(CreateWindowExW(0, kParentClass, L"pad",
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                      outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    HWND handle() const { return window_.get(); }
    std::vector<int> clicks;        // the letters clicked, in order
    std::vector<int> notifications; // each click's notification code

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Parent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        switch (message) {
        case WM_COMMAND:
            self->clicks.push_back(LOWORD(wParam) - kFirstId);
            self->notifications.push_back(HIWORD(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PaintScope paint(window);
            self->drawGround(paint.dc());
            return 0;
        }
        case WM_PRINTCLIENT:
            self->drawGround(reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    void drawGround(HDC dc) const {
        UniqueMemoryDc source(CreateCompatibleDC(dc));
        SelectedObject selected(source.get(), ground_.bitmap.get());
        BitBlt(dc, 0, 0, ground_.width, ground_.height, source.get(), 0, 0, SRCCOPY);
    }

    Picture ground_;
    UniqueWindow window_;
};

// What `window` shows in its client area, read back from its DC; one 0x00RRGGBB value a pixel.
std::vector<std::uint32_t> shownPixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    std::uint32_t* bits = nullptr;
    const Picture target = newPicture(client.right, client.bottom, bits);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(client.right) *
                                      static_cast<std::size_t>(client.bottom));
    WindowDc shown(window);
    if (!target.bitmap || !dc || shown.get() == nullptr) {
        ADD_FAILURE() << "no bitmap to read the pad into";
        return pixels;
    }
    SelectedObject selected(dc.get(), target.bitmap.get());
    BitBlt(dc.get(), 0, 0, client.right, client.bottom, shown.get(), 0, 0, SRCCOPY);
    GdiFlush();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = bits[i] & 0xFFFFFFu;
    }
    return pixels;
}

// One parent for each test suite, since a top-level window takes seconds to come and go under
// Wine; a pad of its own for each test.
class LetterPadTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        parent_ = new Parent;
        ShowWindow(parent_->handle(), SW_SHOWNORMAL);
        UpdateWindow(parent_->handle());
        pumpMessages();
    }
    static void TearDownTestSuite() {
        delete parent_;
        parent_ = nullptr;
    }

    LetterPadTest() {
        parent_->clicks.clear();
        parent_->notifications.clear();
        UpdateWindow(pad_.handle());
        pumpMessages();
    }

    // The centre of button n, or of the gap below it, in the pad's client area.
    POINT centreOf(LetterNumber n) const { return inPad(pad_.buttonRect(n), 0); }
    POINT gapBelow(LetterNumber n) const { return inPad(pad_.buttonRect(n), 1); }

    POINT inPad(RECT inParent, int belowBy) const {
        POINT at{(inParent.left + inParent.right) / 2,
                 belowBy == 0 ? (inParent.top + inParent.bottom) / 2 : inParent.bottom + 2};
        MapWindowPoints(parent_->handle(), pad_.handle(), &at, 1);
        return at;
    }

    void mouse(UINT message, POINT at) {
        SendMessageW(pad_.handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                     MAKELPARAM(at.x, at.y));
    }
    void key(UINT message, WPARAM key) {
        SendMessageW(pad_.handle(), message, key, message == WM_KEYUP ? 0xC0000001 : 1);
    }

    static Parent* parent_;
    UniqueFont font_{CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                                 0, 0, 0, L"Tahoma")};
    LetterPad pad_{parent_->handle(), GetModuleHandleW(nullptr), kFirstId, Scale{1.0}, {0, 0},
                   font_.get()};
};

Parent* LetterPadTest::parent_ = nullptr;

// The buttons lie where the designed layout puts them, at the pad's scale and origin.
TEST_F(LetterPadTest, EveryButtonLiesAtItsPlaceInTheDrawing) {
    for (const Scale scale : {Scale{1.0}, Scale{1.5}}) {
        const POINT origin{7, 3};
        HDWP moves = pad_.place(nullptr, scale, origin, font_.get());
        EXPECT_EQ(moves, nullptr);
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            const RECT expected = scale.rect(letterButtonRect(n), origin);
            const RECT placed = pad_.buttonRect(n);
            EXPECT_TRUE(EqualRect(&placed, &expected))
                << "button " << n << " at scale " << scale.factor << ": (" << placed.left << ", "
                << placed.top << ") - (" << placed.right << ", " << placed.bottom << ")";
        }
    }
}

// What the mouse does, step by step: a press and a release on a button, or on none.
struct MouseStep {
    enum Kind { Down, Move, Up, DownInGap, UpInGap, CaptureTaken } kind;
    LetterNumber on = 0;
};

struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
    std::vector<int> clicks;
    LetterNumber focused; // the letter with the focus after the steps
};

class LetterPadMouseTest : public LetterPadTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(LetterPadMouseTest, ClicksWhereThePressIsReleased) {
    for (const MouseStep& step : GetParam().steps) {
        switch (step.kind) {
        case MouseStep::Down:
            mouse(WM_LBUTTONDOWN, centreOf(step.on));
            break;
        case MouseStep::Move:
            mouse(WM_MOUSEMOVE, centreOf(step.on));
            break;
        case MouseStep::Up:
            mouse(WM_LBUTTONUP, centreOf(step.on));
            break;
        case MouseStep::DownInGap:
            mouse(WM_LBUTTONDOWN, gapBelow(step.on));
            break;
        case MouseStep::UpInGap:
            mouse(WM_LBUTTONUP, gapBelow(step.on));
            break;
        case MouseStep::CaptureTaken:
            SetCapture(parent_->handle());
            ReleaseCapture();
            break;
        }
    }
    EXPECT_EQ(parent_->clicks, GetParam().clicks);
    for (const int code : parent_->notifications) {
        EXPECT_EQ(code, BN_CLICKED);
    }
    EXPECT_EQ(pad_.focusedLetter(), GetParam().focused);
    EXPECT_EQ(GetCapture(), nullptr) << "the mouse is still held";
}

using Step = MouseStep;
INSTANTIATE_TEST_SUITE_P(
    Presses, LetterPadMouseTest,
    testing::Values(
        MouseCase{"ReleasedOnIt", {{Step::Down, 7}, {Step::Up, 7}}, {7}, 7},
        MouseCase{"FirstAndLast",
                  {{Step::Down, 1}, {Step::Up, 1}, {Step::Down, 60}, {Step::Up, 60}},
                  {1, 60},
                  60},
        MouseCase{"ReleasedOnAnother", {{Step::Down, 7}, {Step::Up, 8}}, {}, 7},
        MouseCase{"LeftAndCameBack",
                  {{Step::Down, 7}, {Step::Move, 8}, {Step::Move, 7}, {Step::Up, 7}},
                  {7},
                  7},
        MouseCase{"ReleasedBetweenButtons", {{Step::Down, 7}, {Step::UpInGap, 7}}, {}, 7},
        MouseCase{"PressedBetweenButtons", {{Step::DownInGap, 7}, {Step::Up, 7}}, {}, 1},
        MouseCase{"MouseTakenAway", {{Step::Down, 7}, {Step::CaptureTaken}, {Step::Up, 7}}, {}, 7},
        MouseCase{"TwiceQuickly",
                  {{Step::Down, 12}, {Step::Up, 12}, {Step::Down, 12}, {Step::Up, 12}},
                  {12, 12},
                  12}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// The keyboard after a click on `start`: each key pressed and released, Space's press and release
// apart ('[' and ']'), 'F' the focus taken by the parent.
struct KeyCase {
    const char* name;
    LetterNumber start;
    std::string keys;
    std::vector<int> clicks; // the start's own click first
    LetterNumber focused;
};

class LetterPadKeyTest : public LetterPadTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(LetterPadKeyTest, SpacePressesTheFocusedButtonAndArrowsMoveTheFocus) {
    mouse(WM_LBUTTONDOWN, centreOf(GetParam().start));
    mouse(WM_LBUTTONUP, centreOf(GetParam().start));
    ASSERT_EQ(GetFocus(), pad_.handle());
    for (const char step : GetParam().keys) {
        const auto press = [&](WPARAM code) {
            key(WM_KEYDOWN, code);
            key(WM_KEYUP, code);
        };
        switch (step) {
        case '<':
            press(VK_LEFT);
            break;
        case '>':
            press(VK_RIGHT);
            break;
        case '^':
            press(VK_UP);
            break;
        case 'v':
            press(VK_DOWN);
            break;
        case ' ':
            press(VK_SPACE);
            break;
        case '[':
            key(WM_KEYDOWN, VK_SPACE);
            break;
        case ']':
            key(WM_KEYUP, VK_SPACE);
            break;
        case 'F':
            SetFocus(parent_->handle());
            break;
        default:
            FAIL() << "no such step: " << step;
        }
    }
    EXPECT_EQ(parent_->clicks, GetParam().clicks);
    EXPECT_EQ(pad_.focusedLetter(), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LetterPadKeyTest,
    testing::Values(KeyCase{"SpaceAgain", 7, " ", {7, 7}, 7},
                    KeyCase{"RightThenSpace", 7, "> ", {7, 8}, 8},
                    KeyCase{"RightFromARowsEndToTheNextRow", 10, "> ", {10, 11}, 11},
                    KeyCase{"LeftStopsAtTheFirst", 1, "<< ", {1, 1}, 1},
                    KeyCase{"RightStopsAtTheLast", 60, "> ", {60, 60}, 60},
                    KeyCase{"DownAndUpKeepTheColumn", 7, "vv^ ", {7, 17}, 17},
                    KeyCase{"UpStopsAtTheTopRow", 7, "^ ", {7, 7}, 7},
                    KeyCase{"DownStopsAtTheBottomRow", 55, "v ", {55, 55}, 55},
                    KeyCase{"ArrowsWhileSpaceIsHeldWait", 7, "[>]", {7, 7}, 7},
                    KeyCase{"FocusLostWhileSpaceIsHeld", 7, "[F]", {7}, 7}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Between the buttons the pad shows its parent's drawing at the parent's places, at the first
// paint and at a repaint of a part of it alike; a button held down changes its own place only,
// and shows as before once the pointer leaves it.
TEST_F(LetterPadTest, ShowsItsParentBetweenTheButtonsAndAPressInTheButtonAlone) {
    const std::vector<std::uint32_t> first = shownPixels(pad_.handle());
    RECT pad{};
    GetClientRect(pad_.handle(), &pad);
    POINT corner{0, 0};
    MapWindowPoints(pad_.handle(), parent_->handle(), &corner, 1);
    const auto at = [&](const std::vector<std::uint32_t>& pixels, POINT p) {
        return pixels[static_cast<std::size_t>(p.y) * pad.right + p.x];
    };
    for (const LetterNumber n : {1, 25, 50}) {
        const POINT gap = gapBelow(n);
        const COLORREF ground = groundAt(gap.x + corner.x, gap.y + corner.y);
        EXPECT_EQ(at(first, gap),
                  static_cast<std::uint32_t>((GetRValue(ground) << 16) | (GetGValue(ground) << 8) |
                                             GetBValue(ground)))
            << "the gap below button " << n;
    }

    RECT part = pad_.buttonRect(37);
    MapWindowPoints(parent_->handle(), pad_.handle(), reinterpret_cast<POINT*>(&part), 2);
    InflateRect(&part, 40, 10);
    {
        // Something else on the screen there first, for the repaint to draw over.
        WindowDc dc(pad_.handle());
        FillRect(dc.get(), &part, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    InvalidateRect(pad_.handle(), &part, FALSE);
    UpdateWindow(pad_.handle());
    EXPECT_EQ(shownPixels(pad_.handle()), first) << "a repaint of a part differs";

    mouse(WM_LBUTTONDOWN, centreOf(37));
    UpdateWindow(pad_.handle());
    const std::vector<std::uint32_t> held = shownPixels(pad_.handle());
    RECT button = pad_.buttonRect(37);
    MapWindowPoints(parent_->handle(), pad_.handle(), reinterpret_cast<POINT*>(&button), 2);
    int changedInside = 0;
    int changedOutside = 0;
    for (LONG y = 0; y < pad.bottom; ++y) {
        for (LONG x = 0; x < pad.right; ++x) {
            const bool changed = at(held, {x, y}) != at(first, {x, y});
            const bool inside = PtInRect(&button, {x, y}) != FALSE;
            (inside ? changedInside : changedOutside) += changed ? 1 : 0;
        }
    }
    EXPECT_GT(changedInside, 0) << "the held button does not look pressed";
    EXPECT_EQ(changedOutside, 0);

    mouse(WM_MOUSEMOVE, centreOf(38));
    UpdateWindow(pad_.handle());
    const std::vector<std::uint32_t> left = shownPixels(pad_.handle());
    mouse(WM_LBUTTONUP, centreOf(38));
    UpdateWindow(pad_.handle());
    // The focus rectangle has moved to button 37: compare away from it.
    int differing = 0;
    for (LONG y = 0; y < pad.bottom; ++y) {
        for (LONG x = 0; x < pad.right; ++x) {
            differing += !PtInRect(&button, {x, y}) && at(left, {x, y}) != at(first, {x, y});
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(parent_->clicks.empty());
}

// Assistive technology, as a screen reader asks: the pad's object through oleacc, on a thread
// with COM, as the screen reader's own questions reach the program.
class LetterPadAccessibilityTest : public LetterPadTest {
protected:
    LetterPadAccessibilityTest() {
        comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    ~LetterPadAccessibilityTest() override {
        if (comInitialized_) {
            CoUninitialize();
        }
    }

    static ComPtr<IAccessible> accessibleOf(HWND window) {
        ComPtr<IAccessible> accessible;
        EXPECT_EQ(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(accessible.put())),
                  S_OK);
        return accessible;
    }
    static VARIANT child(long n) {
        VARIANT id{};
        id.vt = VT_I4;
        id.lVal = n;
        return id;
    }
    static std::wstring take(BSTR text) {
        std::wstring kept = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
        SysFreeString(text);
        return kept;
    }
    long stateOf(IAccessible& accessible, long n) {
        VARIANT state{};
        EXPECT_EQ(accessible.get_accState(child(n), &state), S_OK);
        return state.vt == VT_I4 ? state.lVal : -1;
    }

    bool comInitialized_ = false;
};

TEST_F(LetterPadAccessibilityTest, FindsSixtyPushButtonsNamedByTheirCaptionsWhereTheyAreDrawn) {
    const ComPtr<IAccessible> accessible = accessibleOf(pad_.handle());
    ASSERT_TRUE(accessible);
    long count = 0;
    EXPECT_EQ(accessible->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, kLetterCount);
    VARIANT role{};
    EXPECT_EQ(accessible->get_accRole(child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_GROUPING);

    for (const LetterNumber n : {1, 23, 60}) {
        BSTR name = nullptr;
        EXPECT_EQ(accessible->get_accName(child(n), &name), S_OK) << n;
        EXPECT_EQ(take(name), pad_.caption(n)) << n;
        EXPECT_FALSE(pad_.caption(n).empty()) << n;
        EXPECT_EQ(accessible->get_accRole(child(n), &role), S_OK) << n;
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON) << n;
        BSTR action = nullptr;
        EXPECT_EQ(accessible->get_accDefaultAction(child(n), &action), S_OK) << n;
        EXPECT_EQ(take(action), L"Нажать") << n;
        EXPECT_EQ(stateOf(*accessible.get(), n), STATE_SYSTEM_FOCUSABLE) << n;

        RECT onScreen = pad_.buttonRect(n);
        MapWindowPoints(parent_->handle(), nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
        long left = 0;
        long top = 0;
        long width = 0;
        long height = 0;
        EXPECT_EQ(accessible->accLocation(&left, &top, &width, &height, child(n)), S_OK) << n;
        EXPECT_EQ(left, onScreen.left) << n;
        EXPECT_EQ(top, onScreen.top) << n;
        EXPECT_EQ(width, onScreen.right - onScreen.left) << n;
        EXPECT_EQ(height, onScreen.bottom - onScreen.top) << n;

        VARIANT hit{};
        EXPECT_EQ(accessible->accHitTest((onScreen.left + onScreen.right) / 2,
                                         (onScreen.top + onScreen.bottom) / 2, &hit),
                  S_OK)
            << n;
        EXPECT_EQ(hit.lVal, n);
    }

    // Between two buttons is the pad itself; outside it, nothing of it.
    POINT gap = gapBelow(1);
    ClientToScreen(pad_.handle(), &gap);
    VARIANT hit{};
    EXPECT_EQ(accessible->accHitTest(gap.x, gap.y, &hit), S_OK);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    RECT pad{};
    GetWindowRect(pad_.handle(), &pad);
    EXPECT_EQ(accessible->accHitTest(pad.right + 5, pad.top, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_EMPTY);

    VARIANT next{};
    EXPECT_EQ(accessible->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &next), S_OK);
    EXPECT_EQ(next.lVal, 1);
    EXPECT_EQ(accessible->accNavigate(NAVDIR_NEXT, child(59), &next), S_OK);
    EXPECT_EQ(next.lVal, 60);
    EXPECT_EQ(accessible->accNavigate(NAVDIR_NEXT, child(60), &next), S_FALSE);

    BSTR name = nullptr;
    for (const long wrong : {-1L, 61L}) {
        EXPECT_EQ(accessible->get_accName(child(wrong), &name), E_INVALIDARG) << wrong;
        EXPECT_TRUE(pad_.caption(wrong).empty()) << wrong;
    }
    VARIANT text{};
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    EXPECT_EQ(accessible->get_accName(text, &name), E_INVALIDARG);
}

// A screen reader's "press" clicks the button once it has had its answer, as a click of the
// mouse would; taking the focus puts it where the keyboard goes on from.
TEST_F(LetterPadAccessibilityTest, PressesAndFocusesAButtonAndSeesItPressed) {
    const ComPtr<IAccessible> accessible = accessibleOf(pad_.handle());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->accDoDefaultAction(child(12)), S_OK);
    EXPECT_TRUE(parent_->clicks.empty()) << "clicked before the answer";
    pumpMessages();
    EXPECT_EQ(parent_->clicks, std::vector<int>{12});
    EXPECT_EQ(accessible->accDoDefaultAction(child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);

    EXPECT_EQ(accessible->accSelect(SELFLAG_TAKEFOCUS, child(33)), S_OK);
    EXPECT_EQ(GetFocus(), pad_.handle());
    VARIANT focused{};
    EXPECT_EQ(accessible->get_accFocus(&focused), S_OK);
    EXPECT_EQ(focused.lVal, 33);
    EXPECT_EQ(stateOf(*accessible.get(), 33), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    key(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(stateOf(*accessible.get(), 33),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_PRESSED);
    key(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(parent_->clicks, (std::vector<int>{12, 33}));
    EXPECT_EQ(stateOf(*accessible.get(), 33), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
}

// A screen reader may hold the object after the pad is gone: its questions then fail.
TEST_F(LetterPadAccessibilityTest, AnObjectKeptPastItsPadAnswersThatItIsGone) {
    auto other = std::make_unique<LetterPad>(parent_->handle(), GetModuleHandleW(nullptr), kFirstId,
                                             Scale{1.0}, POINT{0, 0}, font_.get());
    const ComPtr<IAccessible> accessible = accessibleOf(other->handle());
    ASSERT_TRUE(accessible);
    other.reset();
    long count = -1;
    EXPECT_EQ(accessible->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(count, 0);
    BSTR name = nullptr;
    EXPECT_EQ(accessible->get_accName(child(1), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(accessible->accDoDefaultAction(child(1)), RPC_E_DISCONNECTED);
    pumpMessages();
    EXPECT_TRUE(parent_->clicks.empty());
}

} // namespace
} // namespace lember::win32
