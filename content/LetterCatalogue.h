#pragma once

// The fixed table of the 60 letters: what each button says, what each card shows and which wave
// file speaks the letter. Plain data, no toolkit.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lember {

// A letter's place in the alphabet as the program orders it, 1..60. 0 means "no letter"; every
// operation that takes a number outside 1..60 does nothing.
using LetterNumber = std::int32_t;

inline constexpr LetterNumber kLetterCount = 60;

constexpr bool isLetter(LetterNumber n) {
    return n >= 1 && n <= kLetterCount;
}

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Colours the window uses. WindowText is the window's own text colour, resolved by the window.
enum class TextColour { WindowText, Black, Purple, Red, Navy, Fuchsia, Maroon, Blue };

// The RGB value of a fixed colour; WindowText has none and yields black.
Rgb colourValue(TextColour colour);

// A further text on a composite card (letters 2, 53, 54, 55). Its position is layout data.
struct ExtraText {
    std::string_view text;
    TextColour colour;
    int pixelHeight; // character height in pixels
};

struct LetterEntry {
    LetterNumber number;
    std::string_view buttonCaption;
    std::string_view wordText;
    std::string_view letterText;
    std::span<const ExtraText> extraTexts;
};

// The entry of letter n, or nullptr for a number outside 1..60.
const LetterEntry* findLetter(LetterNumber n);

// All 60 entries in Number order.
std::span<const LetterEntry> allLetters();

// "1z" + n + ".wav" ("1z1.wav" … "1z60.wav"); empty for a number outside 1..60.
std::string soundFileName(LetterNumber n);

// The card picture's file name inside the program's resources, "card01.jpg" … "card60.jpg";
// empty for a number outside 1..60.
std::string pictureFileName(LetterNumber n);

// The name (or path) of a picture's double-size version, for dense screens: "@2x" before the
// file's suffix ("card01.jpg" -> "card01@2x.jpg", ":/pictures/top.jpg" ->
// ":/pictures/top@2x.jpg"), or after a name without one.
std::string doubleSizeFileName(std::string_view fileName);

} // namespace lember
