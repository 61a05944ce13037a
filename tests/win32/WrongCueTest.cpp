// The wrong-answer cue on Windows goes through the same session as on Linux: presses made while it
// plays are dropped, not replayed one cue after another, and a close made meanwhile ends the cue
// at once and with it the message loop. The presses are mouse messages in the window's queue, as
// the user's clicks arrive.

#include "tests/support/WaitingSoundPlayer.h"
#include "win32/DesignedFonts.h"
#include "win32/MainWindow.h"
#include "win32/Pictures.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace lember::win32 {
namespace {

using Clock = std::chrono::steady_clock;

// A second whose draw is letter 23.
constexpr std::uint32_t kSecondDrawing23 = 1800000080;

void dispatchQueued() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A press and release of the pad's button n, queued as the mouse's would be.
void queueClick(const LetterPad& pad, LetterNumber n) {
    RECT button = pad.buttonRect(n);
    MapWindowPoints(GetParent(pad.handle()), pad.handle(), reinterpret_cast<POINT*>(&button), 2);
    const LPARAM at =
        MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    PostMessageW(pad.handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(pad.handle(), WM_LBUTTONUP, 0, at);
}

class WrongCue : public testing::Test {
protected:
    // A window in a quiz on letter 23, on screen; `start` queues what the user does, and the
    // message loop then runs until the window is gone. Returns how long that took after the close.
    Clock::duration
    runUntilClosed(const std::function<void(MainWindow&, Clock::time_point&)>& start) {
        MainWindow window(GetModuleHandleW(nullptr), player_, fonts_, pictures_,
                          [] { return kSecondDrawing23; });
        window.show(SW_SHOWNORMAL);
        window.onModeClicked(TrainerMode::Test);
        dispatchQueued(); // the quiz card painted
        player_.requests.clear();
        Clock::time_point closed = Clock::now();
        start(window, closed);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        EXPECT_EQ(window.handle(), nullptr);
        return Clock::now() - closed;
    }

    test::WaitingSoundPlayer player_;
    DesignedFonts fonts_{{}};
    Pictures pictures_{GetModuleHandleW(nullptr)};
};

// The close is measured against a close without a cue, since taking a window down on a display
// without a window manager costs Wine seconds of its own.
TEST_F(WrongCue, FortyPressesDuringTheCueThenACloseEndTheProgramAtOnce) {
    const Clock::duration plainClose = runUntilClosed([](MainWindow& window, Clock::time_point&) {
        PostMessageW(window.handle(), WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(player_.requests.empty());

    player_.cueLength = std::chrono::seconds(20);
    const Clock::duration closeAfterPresses =
        runUntilClosed([this](MainWindow& window, Clock::time_point& closed) {
            const LetterPad& pad = window.letterPad();
            player_.whileWaiting = [&] {
                for (int press = 0; press < 20; ++press) {
                    queueClick(pad, 1);
                    queueClick(pad, 23);
                }
                PostMessageW(window.handle(), WM_CLOSE, 0, 0);
                closed = Clock::now();
            };
            queueClick(pad, 1);
        });

    EXPECT_LT(closeAfterPresses, plainClose + std::chrono::seconds(1));
    EXPECT_EQ(player_.cuesCut, 1);
    EXPECT_EQ(player_.requests,
              (std::vector<test::PlayRequest>{{"1Error.wav", PlayMode::Synchronous},
                                              {soundFileName(23), PlayMode::Asynchronous}}));
}

} // namespace
} // namespace lember::win32
