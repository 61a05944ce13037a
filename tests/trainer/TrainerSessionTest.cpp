// The session's rule for the wrong-answer cue, without a window: presses made while it plays are
// dropped, a tick that falls due waits until the cue has ended and the press has been handled, a
// close ends the cue at once, and a single wrong press hears its cue to the end. Both ways of
// learning the cue's end are covered: a player that waits (asking the wait hook, as the desktop
// players do) and one that returns at once and has the end reported.

#include "trainer/TrainerSession.h"

#include "tests/support/RecordingSoundPlayer.h"
#include "tests/trainer/RecordingDoubles.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace lember::test {
namespace {

// The window: what the trainer shows goes into the log, and what the host runs while the cue
// plays is the test's.
class RecordingHost final : public SessionHost {
public:
    explicit RecordingHost(CallLog& log) : view_(log) {}

    void setCardVisible(LetterNumber n, bool visible) override { view_.setCardVisible(n, visible); }
    void setCardTextVisible(LetterNumber n, bool visible) override {
        view_.setCardTextVisible(n, visible);
    }
    void setScoreVisible(bool visible) override { view_.setScoreVisible(visible); }
    void setErrorText(const std::string& text) override { view_.setErrorText(text); }
    void setRightText(const std::string& text) override { view_.setRightText(text); }
    void setAdvanceTimer(bool enabled) override {
        timerRunning = enabled;
        view_.setAdvanceTimer(enabled);
    }
    void whileCuePlays() override {
        ++cueServices;
        if (duringCue) {
            // Once: what the user does meanwhile happens at the start of the cue.
            std::function<void()> action = std::move(duringCue);
            duringCue = nullptr;
            action();
        }
    }

    std::function<void()> duringCue;
    bool timerRunning = false;
    int cueServices = 0;

private:
    RecordingView view_;
};

// A player whose synchronous request lasts `hookAsks` asks of the wait hook, unless the hook says
// stop; the rest it records as the recording player does.
class WaitingPlayer final : public SoundPlayer {
public:
    void play(const std::string& fileName, PlayMode mode) override {
        recorder.play(fileName, mode);
        if (mode != PlayMode::Synchronous || returnsAtOnce) {
            return;
        }
        for (int ask = 0; ask < hookAsks; ++ask) {
            if (hook && !hook()) {
                ++cuesCut;
                return;
            }
        }
        ++cuesHeardToTheEnd;
    }
    void setWaitHook(std::function<bool()> keepWaiting) override { hook = std::move(keepWaiting); }

    const std::vector<PlayRequest>& requests() const { return recorder.requests; }

    RecordingSoundPlayer recorder;
    std::function<bool()> hook;
    bool returnsAtOnce = false; // as a browser's does
    int hookAsks = 30;
    int cuesHeardToTheEnd = 0;
    int cuesCut = 0;
};

const PlayRequest kWrongCue{"1Error.wav", PlayMode::Synchronous};

PlayRequest letter(LetterNumber n) {
    return {soundFileName(n), PlayMode::Asynchronous};
}

class SessionRig {
public:
    explicit SessionRig(CueEnd cueEnd = CueEnd::WhenPlayReturns) {
        if (cueEnd == CueEnd::Reported) {
            player.returnsAtOnce = true;
        }
        session = std::make_unique<TrainerSession>(
            host, player, [this] { return seconds; }, cueEnd);
    }

    // Test mode on letter 23; the requests so far are forgotten.
    void startQuiz() {
        seconds = kSecondDrawing23;
        session->modePressed(TrainerMode::Test);
        player.recorder.requests.clear();
    }

    std::uint32_t seconds = 0;
    CallLog log;
    RecordingHost host{log};
    WaitingPlayer player;
    std::unique_ptr<TrainerSession> session;
};

TEST(TrainerSession, OneWrongPressHearsItsCueToTheEndWhileTheWindowRepaints) {
    SessionRig rig;
    rig.startQuiz();
    rig.session->letterPressed(24);
    EXPECT_EQ(rig.player.requests(), (std::vector<PlayRequest>{kWrongCue, letter(23)}));
    EXPECT_EQ(rig.player.cuesHeardToTheEnd, 1);
    EXPECT_EQ(rig.host.cueServices, rig.player.hookAsks);
    EXPECT_EQ(rig.session->state().errorCount, 1);
    EXPECT_FALSE(rig.session->busy());
}

// Letters, the target among them, and both mode buttons, pressed while the cue plays.
TEST(TrainerSession, PressesDuringTheCueAreDropped) {
    SessionRig rig;
    rig.startQuiz();
    rig.host.duringCue = [&] {
        for (int press = 0; press < 20; ++press) {
            rig.session->letterPressed(24);
            rig.session->letterPressed(23);
        }
        rig.session->modePressed(TrainerMode::Learning);
        rig.session->modePressed(TrainerMode::Test);
    };
    rig.session->letterPressed(24);
    EXPECT_EQ(rig.player.requests(), (std::vector<PlayRequest>{kWrongCue, letter(23)}));
    EXPECT_EQ(rig.session->state().mode, TrainerMode::Test);
    EXPECT_EQ(rig.session->state().errorCount, 1);
    EXPECT_EQ(rig.session->state().rightCount, 0);
    EXPECT_EQ(rig.session->state().targetLetter, 23);

    // Once the cue is over, presses count again.
    rig.session->letterPressed(24);
    EXPECT_EQ(rig.session->state().errorCount, 2);
}

// A wrong press after a right answer, with the advance tick falling due during its cue: the press
// speaks the answered letter again, then the tick speaks it and the next target.
TEST(TrainerSession, ATickDuringTheCueWaitsForThePress) {
    SessionRig rig;
    rig.startQuiz();
    rig.session->letterPressed(23);
    ASSERT_TRUE(rig.host.timerRunning);
    rig.player.recorder.requests.clear();
    rig.host.duringCue = [&] {
        rig.seconds = kSecondDrawing16;
        rig.session->advanceTimerElapsed();
        EXPECT_EQ(rig.session->state().targetLetter, 23); // not inside the press
    };
    rig.session->letterPressed(1);
    EXPECT_EQ(rig.player.requests(),
              (std::vector<PlayRequest>{kWrongCue, letter(23), letter(23), letter(16)}));
    EXPECT_EQ(rig.session->state().targetLetter, 16);
    EXPECT_FALSE(rig.host.timerRunning);
    EXPECT_EQ(rig.session->state().errorCount, 1);
}

// The window's close during the cue ends the cue at the next ask, stops the timer and drops the
// tick that was waiting.
TEST(TrainerSession, ACloseDuringTheCueEndsItAtOnce) {
    SessionRig rig;
    rig.startQuiz();
    rig.session->letterPressed(23);
    rig.player.hookAsks = 1'000'000;
    rig.host.duringCue = [&] {
        rig.session->advanceTimerElapsed();
        rig.session->close();
    };
    rig.session->letterPressed(1);
    EXPECT_EQ(rig.player.cuesCut, 1);
    EXPECT_EQ(rig.host.cueServices, 1);
    EXPECT_FALSE(rig.host.timerRunning);
    EXPECT_EQ(rig.session->state().targetLetter, 23); // the tick was dropped

    // Shown again, the window's next wrong press hears its cue.
    rig.player.hookAsks = 3;
    rig.session->letterPressed(1);
    EXPECT_EQ(rig.player.cuesHeardToTheEnd, 1);
}

// A player that returns at once: the cue plays until the window reports its end.
TEST(TrainerSession, AReportedCueHoldsPressesAndTheTickUntilItsEnd) {
    SessionRig rig(CueEnd::Reported);
    rig.startQuiz();
    rig.session->letterPressed(23);
    rig.player.recorder.requests.clear();
    rig.session->letterPressed(1);
    EXPECT_TRUE(rig.session->busy());
    rig.session->letterPressed(2);
    rig.session->modePressed(TrainerMode::Learning);
    rig.seconds = kSecondDrawing16;
    rig.session->advanceTimerElapsed();
    EXPECT_EQ(rig.player.requests(), (std::vector<PlayRequest>{kWrongCue, letter(23)}));
    EXPECT_EQ(rig.session->state().errorCount, 1);

    rig.session->cueEnded();
    EXPECT_FALSE(rig.session->busy());
    EXPECT_EQ(rig.player.requests(),
              (std::vector<PlayRequest>{kWrongCue, letter(23), letter(23), letter(16)}));
    EXPECT_EQ(rig.session->state().targetLetter, 16);
    EXPECT_EQ(rig.host.cueServices, 0);

    // A second report, or one with no cue playing, does nothing.
    rig.session->cueEnded();
    EXPECT_EQ(rig.player.requests().size(), 4u);
}

TEST(TrainerSession, ACloseEndsAReportedCue) {
    SessionRig rig(CueEnd::Reported);
    rig.startQuiz();
    rig.session->letterPressed(1);
    rig.session->advanceTimerElapsed();
    rig.session->close();
    EXPECT_FALSE(rig.session->busy());
    rig.session->cueEnded(); // the cue's end, reported late, brings no tick
    EXPECT_EQ(rig.session->state().targetLetter, 23);
    rig.session->letterPressed(1);
    EXPECT_EQ(rig.session->state().errorCount, 2);
}

TEST(TrainerSession, TakesItsWaitHookOffThePlayerWhenItGoes) {
    SessionRig rig;
    EXPECT_TRUE(rig.player.hook);
    rig.session.reset();
    EXPECT_FALSE(rig.player.hook);
}

} // namespace
} // namespace lember::test
