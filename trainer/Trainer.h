#pragma once

// The state machine behind the main window. It receives the four user-level events (a letter
// pressed, either mode button, the advance timer's tick) and answers only through TrainerView and
// SoundCues; it never reads anything back from the window.

#include "content/LetterCatalogue.h"
#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/TrainerView.h"

#include <cstdint>

namespace lember {

enum class TrainerMode : std::int32_t { Learning = 0, Test = 1 };

struct TrainerState {
    TrainerMode Mode = TrainerMode::Learning;
    std::int32_t ErrorCount = 0;
    std::int32_t RightCount = 0;
    LetterNumber TargetLetter = 0; // 0 until the first draw
};

class Trainer {
public:
    Trainer(TrainerView& view, SoundCues& sound, LetterDraw& draw, TrainerState state = {})
        : view_(view), sound_(sound), draw_(draw), state_(state) {}

    // The four events.
    void LetterPressed(LetterNumber n);
    void EnterLearningMode();
    void EnterTestMode();
    void AdvanceTimerElapsed();

    // The steps the events are made of.
    void HideAllCards();
    void RevealCard(LetterNumber n);
    void PickTarget();
    void ShowQuizCard(LetterNumber n);
    void RightAnswer();
    void WrongAnswer();

    const TrainerState& State() const { return state_; }

private:
    void SpeakTarget();

    TrainerView& view_;
    SoundCues& sound_;
    LetterDraw& draw_;
    TrainerState state_;
};

} // namespace lember
