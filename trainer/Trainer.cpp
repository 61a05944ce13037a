#include "trainer/Trainer.h"

#include <limits>
#include <string>

namespace lember {

namespace {

// A count stops at its largest value rather than wrapping round to a negative number.
void CountOne(std::int32_t& count) {
    if (count < std::numeric_limits<std::int32_t>::max()) {
        ++count;
    }
}

} // namespace

void Trainer::LetterPressed(LetterNumber n) {
    if (!IsLetter(n)) {
        return;
    }
    if (state_.Mode == TrainerMode::Learning) {
        HideAllCards();
        RevealCard(n);
        sound_.PlayLetterSound(n);
        return;
    }
    if (n == state_.TargetLetter) {
        RevealCard(n);
        view_.SetAdvanceTimer(true);
        RightAnswer();
    } else {
        WrongAnswer();
        SpeakTarget();
    }
}

void Trainer::EnterLearningMode() {
    state_.Mode = TrainerMode::Learning;
    state_.ErrorCount = 0;
    state_.RightCount = 0;
    view_.SetErrorText(std::to_string(state_.ErrorCount));
    view_.SetRightText(std::to_string(state_.RightCount));
    view_.SetScoreVisible(false);
    LetterPressed(1);
}

void Trainer::EnterTestMode() {
    view_.SetScoreVisible(true);
    state_.Mode = TrainerMode::Test;
    PickTarget();
    SpeakTarget();
}

void Trainer::AdvanceTimerElapsed() {
    SpeakTarget(); // the letter just answered; the new target's request below cuts it off
    view_.SetAdvanceTimer(false);
    PickTarget();
    SpeakTarget();
}

// Before the first draw there is no target, and nothing to say.
void Trainer::SpeakTarget() {
    if (IsLetter(state_.TargetLetter)) {
        sound_.PlayLetterSound(state_.TargetLetter);
    }
}

void Trainer::HideAllCards() {
    for (LetterNumber k = 1; k <= kLetterCount; ++k) {
        view_.SetCardVisible(k, false);
    }
}

void Trainer::RevealCard(LetterNumber n) {
    if (!IsLetter(n)) {
        return;
    }
    view_.SetCardVisible(n, true);
    view_.SetCardTextVisible(n, true);
}

void Trainer::PickTarget() {
    state_.TargetLetter = draw_.DrawLetter();
    ShowQuizCard(state_.TargetLetter);
}

void Trainer::ShowQuizCard(LetterNumber n) {
    if (!IsLetter(n)) {
        return;
    }
    HideAllCards();
    view_.SetCardVisible(n, true);
    view_.SetCardTextVisible(n, false);
}

void Trainer::RightAnswer() {
    sound_.PlayRightCue();
    CountOne(state_.RightCount);
    view_.SetRightText(std::to_string(state_.RightCount));
}

void Trainer::WrongAnswer() {
    sound_.PlayWrongCue();
    CountOne(state_.ErrorCount);
    view_.SetErrorText(std::to_string(state_.ErrorCount));
}

} // namespace lember
