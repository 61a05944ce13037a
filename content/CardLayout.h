#pragma once

// Where every letter's card and button stand on the main window, in pixels at 96 dpi. Cards and
// buttons are placed relative to the window's client area, everything inside a card relative to
// the card. These are the designed places: a window larger than the design shows them scaled (see
// DrawingScale.h), never laid out anew.

#include "content/LetterCatalogue.h"
#include "content/Looks.h"

#include <span>
#include <string_view>

namespace lember {

enum class CardTextRole { Word, Letter, Extra };

// One auto-sized label on a card. labelNumber is the number in the label's object name: the
// WordText of card n is label 2n+1, its LetterText 2n+2, the extras 126..134.
struct CardText {
    CardTextRole role;
    std::string_view text;
    TextColour colour;
    int pixelHeight;
    Point position;
    int labelNumber;
};

inline constexpr int kMostCardExtras = 3; // the most extras a card has

// A letter's card. Stacking order, later on top: word, letter, picture, then the extras in order.
struct LetterCard {
    LetterNumber number;
    Rect panel;       // on the main window
    Rect pictureBox;  // inside the card; the picture is clipped to it
    Size pictureSize; // the picture's own size, drawn unscaled from the box's top-left corner
    CardText word;
    CardText letter;
    std::span<const CardText> extras;
};

// The rectangle all cards share (letter 53's card lies one pixel higher).
inline constexpr Rect kCardArea{395, 7, 368, 335};

// The card of letter n, or nullptr for a number outside 1..60.
const LetterCard* findCard(LetterNumber n);

// Every card text is "Times New Roman" bold, at its own pixel height.
inline constexpr std::string_view kCardTextFamily = kTimesNewRoman;

// The LetterGrid: 10 columns by 6 rows of 74 x 25 buttons, filled row by row in Number order.
// An empty rectangle for a number outside 1..60.
Rect letterButtonRect(LetterNumber n);

} // namespace lember
