/*
 * Routes the window's events to the trainer and decides what gets through while the wrong-answer
 * cue plays. busy() covers a press being handled or the cue playing: presses and mode clicks
 * arriving then are dropped, and a tick is held in tickWaiting_. runWaitingTick runs a held tick
 * once both have ended. The session is itself the trainer's SoundCues, so playWrongCue marks the
 * cue as playing. The player's wait hook calls keepPlayingCue, and close sets cueCut_ so that call
 * answers false.
 */
#include "trainer/TrainerSession.h"

namespace lember {

TrainerSession::TrainerSession(SessionHost& host, SoundPlayer& player, SecondsClock clock,
                               CueEnd cueEnd)
    : host_(host), player_(player), cueEnd_(cueEnd), draw_(std::move(clock)), cues_(player),
      trainer_(host, *this, draw_) {
    // The hook captures this, so the destructor replaces it with an empty one.
    player_.setWaitHook([this] { return keepPlayingCue(); });
}

TrainerSession::~TrainerSession() {
    player_.setWaitHook({});
}

// A press is handled to its end before anything else reaches the trainer: one made meanwhile (the
// window lets none of the user's through, but a screen reader's action takes another road) is
// dropped.
void TrainerSession::letterPressed(LetterNumber n) {
    if (busy()) {
        return;
    }
    // A new press clears a cut left by an earlier close, so its own cue plays in full.
    cueCut_ = false;
    handlingPress_ = true;
    trainer_.letterPressed(n);
    handlingPress_ = false;
    // A tick that fell due during the press (or its synchronous cue) runs now. With
    // CueEnd::Reported and the cue still playing, busy() stays true and the tick waits for
    // cueEnded.
    runWaitingTick();
}

void TrainerSession::modePressed(TrainerMode mode) {
    if (busy()) {
        return;
    }
    if (mode == TrainerMode::Learning) {
        trainer_.enterLearningMode();
    } else {
        trainer_.enterTestMode();
    }
}

void TrainerSession::advanceTimerElapsed() {
    if (busy()) {
        tickWaiting_ = true;
        return;
    }
    trainer_.advanceTimerElapsed();
}

void TrainerSession::close() {
    host_.setAdvanceTimer(false);
    tickWaiting_ = false;
    // Only a cue under way at the close is cut.
    cueCut_ = busy();
    if (cueEnd_ == CueEnd::Reported) {
        // A reported cue counts as over at once, so the session is not left busy waiting for an
        // end that may never be reported.
        cuePlaying_ = false;
    }
}

void TrainerSession::cueEnded() {
    if (cueEnd_ == CueEnd::Reported && cuePlaying_) {
        cuePlaying_ = false;
        runWaitingTick();
    }
}

void TrainerSession::playLetterSound(LetterNumber n) {
    cues_.playLetterSound(n);
}

void TrainerSession::playRightCue() {
    cues_.playRightCue();
}

void TrainerSession::playWrongCue() {
    cuePlaying_ = true;
    cues_.playWrongCue();
    // A synchronous request has returned only after the cue ended; under Reported the flag stays
    // set until cueEnded.
    if (cueEnd_ == CueEnd::WhenPlayReturns) {
        cuePlaying_ = false;
    }
}

bool TrainerSession::keepPlayingCue() {
    if (!cueCut_) {
        // Once cut, the host is not asked to do its in-between work again.
        host_.whileCuePlays();
    }
    return !cueCut_;
}

void TrainerSession::runWaitingTick() {
    if (tickWaiting_ && !busy()) {
        tickWaiting_ = false;
        trainer_.advanceTimerElapsed();
    }
}

} // namespace lember
