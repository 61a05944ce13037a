#pragma once

// The page's own layout for a screen held upright (a phone, a tablet stood on end), where the
// designed drawing scaled to the width would leave the letter buttons too small for a finger. The
// card stands at the top, scaled to fit; below it the two mode buttons and the counts; below those
// the 60 letter buttons in 6 columns and 10 rows, none less than kTouchTargetHeight high, filling
// the width. Sizes are in CSS pixels of the viewport.

#include "content/LetterCatalogue.h"
#include "content/Looks.h"

#include <array>

namespace lember {

// The smallest height a touch target has (the platforms' guidance for fingers).
inline constexpr int kTouchTargetHeight = 44;
inline constexpr int kUprightColumns = 6;
inline constexpr int kUprightRows = 10;

struct UprightLayout {
    Rect menuBar;
    // The card area (kCardArea's size, as designed) shown scaled by cardFactor with its top-left
    // corner at cardOrigin; the top picture stands behind it, the bottom one behind the buttons.
    Point cardOrigin;
    double cardFactor;
    Rect scenery;    // where the top picture is drawn, covering the card's band
    Rect buttonArea; // where the bottom picture is drawn, behind the mode buttons and letters
    Rect learningMode;
    Rect testMode;
    Rect rightCaption; // each caption and its count share one half of the counts' row
    Rect rightCount;
    Rect errorCaption;
    Rect errorCount;
    std::array<Rect, kLetterCount> letterButtons; // letter n's at n - 1
    int captionPixelHeight;                       // the letter buttons' and mode buttons' font
};

// True for a viewport taller than it is wide.
bool isUpright(Size viewport);

// The layout for `viewport`. On a viewport too short for the buttons at their smallest height the
// buttons keep that height and the card shrinks to nothing rather than the buttons shrinking.
UprightLayout uprightLayoutFor(Size viewport);

} // namespace lember
