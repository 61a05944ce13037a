#pragma once

// The state machine behind the main window. It receives the four user-level events (a letter
// pressed, either mode button, the advance timer's tick) and answers only through TrainerView and
// SoundCues; it never reads anything back from the window.

#include "content/LetterCatalogue.h"
#include "content/TrainerMode.h"
#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/TrainerView.h"

#include <cstdint>

namespace lember {

struct TrainerState {
    TrainerMode mode = TrainerMode::Learning;
    std::int32_t errorCount = 0;
    std::int32_t rightCount = 0;
    LetterNumber targetLetter = 0; // 0 until the first draw
    // The target has had its right answer; until the next draw, pressing it again does nothing.
    bool targetAnswered = false;
};

class Trainer {
public:
    Trainer(TrainerView& view, SoundCues& sound, LetterDraw& draw, TrainerState state = {})
        : view_(view), sound_(sound), draw_(draw), state_(state) {}

    // The four events.
    void letterPressed(LetterNumber n);
    void enterLearningMode();
    void enterTestMode();
    void advanceTimerElapsed();

    // The steps the events are made of.
    void hideAllCards();
    void revealCard(LetterNumber n);
    void pickTarget();
    void showQuizCard(LetterNumber n);
    void rightAnswer();
    void wrongAnswer();

    const TrainerState& state() const { return state_; }

private:
    void speakTarget();

    TrainerView& view_;
    SoundCues& sound_;
    LetterDraw& draw_;
    TrainerState state_;
};

} // namespace lember
