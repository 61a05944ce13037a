#include "trainer/Trainer.h"

#include <limits>
#include <string>

namespace lember {

namespace {

// A count stops at its largest value rather than wrapping round to a negative number.
void countOne(std::int32_t& count) {
    if (count < std::numeric_limits<std::int32_t>::max()) {
        ++count;
    }
}

} // namespace

void Trainer::letterPressed(LetterNumber n) {
    if (!isLetter(n)) {
        return;
    }
    if (state_.mode == TrainerMode::Learning) {
        hideAllCards();
        revealCard(n);
        sound_.playLetterSound(n);
        return;
    }
    if (n == state_.targetLetter) {
        // One question counts one right answer: the cue and the count come with the first press,
        // and the advance already runs from it.
        if (state_.targetAnswered) {
            return;
        }
        state_.targetAnswered = true;
        revealCard(n);
        view_.setAdvanceTimer(true);
        rightAnswer();
    } else {
        wrongAnswer();
        speakTarget();
    }
}

void Trainer::enterLearningMode() {
    state_.mode = TrainerMode::Learning;
    state_.errorCount = 0;
    state_.rightCount = 0;
    view_.setErrorText(std::to_string(state_.errorCount));
    view_.setRightText(std::to_string(state_.rightCount));
    view_.setScoreVisible(false);
    letterPressed(1);
}

void Trainer::enterTestMode() {
    view_.setScoreVisible(true);
    state_.mode = TrainerMode::Test;
    pickTarget();
    speakTarget();
}

void Trainer::advanceTimerElapsed() {
    speakTarget(); // the letter just answered; the new target's request below cuts it off
    view_.setAdvanceTimer(false);
    pickTarget();
    speakTarget();
}

// Before the first draw there is no target, and nothing to say.
void Trainer::speakTarget() {
    if (isLetter(state_.targetLetter)) {
        sound_.playLetterSound(state_.targetLetter);
    }
}

void Trainer::hideAllCards() {
    for (LetterNumber k = 1; k <= kLetterCount; ++k) {
        view_.setCardVisible(k, false);
    }
}

void Trainer::revealCard(LetterNumber n) {
    if (!isLetter(n)) {
        return;
    }
    view_.setCardVisible(n, true);
    view_.setCardTextVisible(n, true);
}

void Trainer::pickTarget() {
    state_.targetLetter = draw_.drawLetter();
    state_.targetAnswered = false;
    showQuizCard(state_.targetLetter);
}

void Trainer::showQuizCard(LetterNumber n) {
    if (!isLetter(n)) {
        return;
    }
    hideAllCards();
    view_.setCardVisible(n, true);
    view_.setCardTextVisible(n, false);
}

void Trainer::rightAnswer() {
    sound_.playRightCue();
    countOne(state_.rightCount);
    view_.setRightText(std::to_string(state_.rightCount));
}

void Trainer::wrongAnswer() {
    sound_.playWrongCue();
    countOne(state_.errorCount);
    view_.setErrorText(std::to_string(state_.errorCount));
}

} // namespace lember
