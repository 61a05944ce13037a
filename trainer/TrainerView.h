#pragma once

// What the trainer asks of the window. Every call is cheap, synchronous and cannot fail; a number
// outside 1..60 does nothing.

#include "content/LetterCatalogue.h"

#include <string>

namespace lember {

class TrainerView {
public:
    virtual ~TrainerView() = default;

    // Shows or hides card n's panel; its texts keep their own visibility.
    virtual void setCardVisible(LetterNumber n, bool visible) = 0;
    // Shows or hides every text of card n (word, letter and extras) and nothing else.
    virtual void setCardTextVisible(LetterNumber n, bool visible) = 0;
    // Shows or hides both count numbers and their captions.
    virtual void setScoreVisible(bool visible) = 0;
    virtual void setErrorText(const std::string& text) = 0;
    virtual void setRightText(const std::string& text) = 0;
    // Starts or stops the one-second advance timer; starting a running timer keeps its interval.
    virtual void setAdvanceTimer(bool enabled) = 0;
};

} // namespace lember
