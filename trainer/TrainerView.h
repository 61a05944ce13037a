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
    virtual void SetCardVisible(LetterNumber n, bool visible) = 0;
    // Shows or hides every text of card n (word, letter and extras) and nothing else.
    virtual void SetCardTextVisible(LetterNumber n, bool visible) = 0;
    // Shows or hides both count numbers and their captions.
    virtual void SetScoreVisible(bool visible) = 0;
    virtual void SetErrorText(const std::string& text) = 0;
    virtual void SetRightText(const std::string& text) = 0;
    // Starts or stops the one-second advance timer; starting a running timer keeps its interval.
    virtual void SetAdvanceTimer(bool enabled) = 0;
};

} // namespace lember
