#pragma once

// One run of the trainer in one window: the trainer itself, its letter draw and its sound cues,
// and the rule for what reaches the trainer while its wrong-answer cue plays. A window only draws,
// keeps the one-second timer and forwards its events here; the same session runs under the Qt
// window, the Win32 window and a browser's page.
//
// While the wrong-answer cue plays, a press (of a letter or a mode button) is dropped rather than
// kept for later, so a burst of presses never replays the cue once for each; the advance tick
// that falls due meanwhile waits until the cue has ended and the press that started it has been
// handled; and a close ends the cue at once. A desktop player plays the cue synchronously and,
// while it waits, asks the session every few milliseconds whether to go on, which lets the window
// repaint in between (SessionHost::whileCuePlays). A player that cannot wait (a browser's) returns
// at once and the window reports the cue's end through cueEnded.

#include "content/LetterCatalogue.h"
#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerView.h"

namespace lember {

// The window a session runs in: what the trainer shows, the advance timer (TrainerView), and a
// moment for the window's own work while the cue holds the thread.
class SessionHost : public TrainerView {
public:
    // Called every few milliseconds while a synchronous wrong-answer cue plays: the window
    // repaints and takes a close (TrainerSession::close) and its timer's ticks, while whatever the
    // user presses, clicks or types meanwhile is dropped, not queued. It must not wait.
    virtual void whileCuePlays() = 0;
};

// How the end of the wrong-answer cue becomes known.
enum class CueEnd {
    WhenPlayReturns, // the player's synchronous request returns when the cue has ended
    Reported,        // the request returns at once; the window calls cueEnded later
};

class TrainerSession final : private SoundCues {
public:
    // The session plays through `player` and draws quiz targets from `clock`; `host` and `player`
    // outlive it. It sets the player's wait hook and takes it off again when it goes.
    TrainerSession(SessionHost& host, SoundPlayer& player, SecondsClock clock = systemSeconds,
                   CueEnd cueEnd = CueEnd::WhenPlayReturns);
    ~TrainerSession() override;
    TrainerSession(const TrainerSession&) = delete;
    TrainerSession& operator=(const TrainerSession&) = delete;

    // The window's events.
    void letterPressed(LetterNumber n);
    void modePressed(TrainerMode mode);
    void advanceTimerElapsed();
    // The window is closing: the advance timer stops, a waiting tick is dropped, and a cue that is
    // playing ends at once. A press after it starts afresh, should the window be shown again.
    void close();
    // The cue that a player returning at once has been playing has ended (CueEnd::Reported);
    // nothing otherwise.
    void cueEnded();

    // Whether a press is being handled or its cue is playing: what the user presses is dropped.
    bool busy() const { return handlingPress_ || cuePlaying_; }
    const TrainerState& state() const { return trainer_.state(); }

private:
    // The trainer's cues, passed on to the player; the wrong one marks the cue as playing.
    void playLetterSound(LetterNumber n) override;
    void playRightCue() override;
    void playWrongCue() override;

    // Asked by the player while the cue plays.
    bool keepPlayingCue();
    // Runs the tick that waited, once nothing is being handled any more.
    void runWaitingTick();

    SessionHost& host_;
    SoundPlayer& player_;
    CueEnd cueEnd_;
    LetterDraw draw_;
    FileSoundCues cues_;
    Trainer trainer_;

    bool handlingPress_ = false;
    bool cuePlaying_ = false;
    bool tickWaiting_ = false;
    bool cueCut_ = false;
};

} // namespace lember
