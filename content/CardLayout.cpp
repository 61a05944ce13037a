/*
 * Builds the layout of each letter's card once, on first use, by joining each catalogue entry with
 * a fixed table of text positions and with per-card placements for extra texts. It also derives
 * button rectangles arithmetically. findCard returns pointers into a function-local static
 * CardTable. Each card's extras span points into that table's own storage, not into the catalogue,
 * so cards and spans stay valid for the program's life. letterButtonRect needs no table.
 */
#include "content/CardLayout.h"

#include <algorithm>
#include <array>

namespace lember {

namespace {

// Character heights shared by the word text and the letter text of every card.
constexpr int kWordPixelHeight = 37;
constexpr int kLetterPixelHeight = 64;
constexpr Rect kPictureBox{64, 13, 240, 180};
constexpr Size kPictureSize{240, 180};
constexpr Size kLargePictureSize{242, 182}; // letter 42's, clipped by the box
constexpr LetterNumber kLargePictureLetter = 42;
// Card 53 differs twice: its panel sits one pixel higher and its word is drawn red.
constexpr LetterNumber kRaisedCardLetter = 53;

struct TextPositions {
    Point word;
    Point letter;
};

// Indexed by letter number minus one, so row order must follow the catalogue's numbering. Each row
// gives the word's and the letter's top-left positions inside the card.
constexpr std::array<TextPositions, kLetterCount> kTextPositions = {{
    {{189, 200}, {135, 240}}, // 1
    {{277, 200}, {3, 240}},   // 2
    {{227, 200}, {139, 240}}, // 3
    {{209, 200}, {147, 240}}, // 4
    {{219, 200}, {147, 240}}, // 5
    {{221, 200}, {107, 240}}, // 6
    {{157, 200}, {103, 240}}, // 7
    {{189, 200}, {73, 240}},  // 8
    {{264, 200}, {143, 240}}, // 9
    {{221, 200}, {89, 240}},  // 10
    {{166, 200}, {111, 240}}, // 11
    {{98, 200}, {148, 240}},  // 12
    {{229, 200}, {148, 240}}, // 13
    {{227, 200}, {126, 240}}, // 14
    {{166, 200}, {89, 240}},  // 15
    {{157, 200}, {142, 240}}, // 16
    {{142, 200}, {126, 240}}, // 17
    {{235, 200}, {124, 240}}, // 18
    {{148, 200}, {144, 240}}, // 19
    {{181, 200}, {102, 240}}, // 20
    {{180, 200}, {109, 240}}, // 21
    {{181, 200}, {73, 240}},  // 22
    {{221, 200}, {98, 240}},  // 23
    {{157, 200}, {65, 240}},  // 24
    {{221, 200}, {65, 240}},  // 25
    {{173, 200}, {33, 240}},  // 26
    {{157, 200}, {129, 240}}, // 27
    {{181, 200}, {97, 240}},  // 28
    {{233, 199}, {108, 240}}, // 29
    {{235, 200}, {124, 240}}, // 30
    {{149, 200}, {126, 240}}, // 31
    {{173, 200}, {124, 240}}, // 32
    {{205, 200}, {126, 240}}, // 33
    {{246, 200}, {104, 240}}, // 34
    {{228, 200}, {130, 240}}, // 35
    {{181, 199}, {131, 240}}, // 36
    {{239, 200}, {133, 240}}, // 37
    {{235, 199}, {103, 240}}, // 38
    {{241, 200}, {137, 240}}, // 39
    {{232, 200}, {119, 240}}, // 40
    {{204, 200}, {93, 240}},  // 41
    {{233, 200}, {138, 240}}, // 42
    {{189, 199}, {105, 240}}, // 43
    {{246, 200}, {102, 240}}, // 44
    {{157, 199}, {94, 240}},  // 45
    {{73, 199}, {65, 240}},   // 46
    {{126, 200}, {126, 240}}, // 47
    {{213, 200}, {103, 240}}, // 48
    {{228, 200}, {133, 240}}, // 49
    {{238, 200}, {116, 240}}, // 50
    {{197, 200}, {116, 240}}, // 51
    {{166, 200}, {89, 240}},  // 52
    {{251, 200}, {112, 240}}, // 53
    {{142, 200}, {39, 240}},  // 54
    {{171, 200}, {62, 240}},  // 55
    {{112, 200}, {134, 248}}, // 56
    {{189, 200}, {121, 240}}, // 57
    {{227, 200}, {130, 240}}, // 58
    {{205, 200}, {137, 240}}, // 59
    {{134, 200}, {117, 240}}, // 60
}};

// Where each extra text of the composite cards stands, and its label number, in the order the
// catalogue lists the extras.
struct ExtraPlacement {
    Point position;
    int labelNumber;
};

// Entry i pairs with the i-th extra text of the same letter's catalogue entry, giving its position
// and label number.
constexpr ExtraPlacement kCard2Placements[] = {{{295, 200}, 126}};
constexpr ExtraPlacement kCard53Placements[] = {{{280, 200}, 127}, {{230, 200}, 128}};
constexpr ExtraPlacement kCard54Placements[] = {
    {{177, 200}, 130}, {{180, 249}, 131}, {{180, 274}, 132}};
constexpr ExtraPlacement kCard55Placements[] = {
    {{229, 200}, 129}, {{196, 248}, 133}, {{196, 273}, 134}};

// Letters with no composite card get an empty span, so the constructor adds no extras for them.
std::span<const ExtraPlacement> placementsOf(LetterNumber n) {
    switch (n) {
    case 2:
        return kCard2Placements;
    case 53:
        return kCard53Placements;
    case 54:
        return kCard54Placements;
    case 55:
        return kCard55Placements;
    default:
        return {};
    }
}

// Owns both the cards and the arrays their extras spans point at, so the spans are valid only
// while this object lives where it was built.
struct CardTable {
    std::array<LetterCard, kLetterCount> cards{};
    std::array<std::array<CardText, kMostCardExtras>, kLetterCount> extras{};

    CardTable() {
        for (const LetterEntry& entry : allLetters()) {
            const LetterNumber n = entry.number;
            const auto index = static_cast<std::size_t>(n - 1);
            const TextPositions& at = kTextPositions[index];
            const std::span<const ExtraPlacement> placements = placementsOf(n);
            // The loop is bounded by both counts, so extra texts beyond the available placements
            // are dropped. The same minimum sets the span length below.
            for (std::size_t i = 0; i < entry.extraTexts.size() && i < placements.size(); ++i) {
                const ExtraText& extra = entry.extraTexts[i];
                extras[index][i] = {CardTextRole::Extra,    extra.text,
                                    extra.colour,           extra.pixelHeight,
                                    placements[i].position, placements[i].labelNumber};
            }
            // A copy of the shared area, so raising card 53 moves only its own panel, from y 7 to
            // y 6.
            Rect panel = kCardArea;
            if (n == kRaisedCardLetter) {
                panel.y -= 1;
            }
            // Card 53's word is the taught letter itself, so it is the red one.
            const TextColour wordColour =
                n == kRaisedCardLetter ? TextColour::Red : TextColour::Purple;
            // Word labels get 2n+1 and letter labels 2n+2. For example, letter 5 gets 11 and 12,
            // and letter 60 gets 121 and 122, below the extras' 126 and up.
            cards[index] = LetterCard{
                n,
                panel,
                kPictureBox,
                n == kLargePictureLetter ? kLargePictureSize : kPictureSize,
                {CardTextRole::Word, entry.wordText, wordColour, kWordPixelHeight, at.word,
                 2 * n + 1},
                {CardTextRole::Letter, entry.letterText, TextColour::WindowText, kLetterPixelHeight,
                 at.letter, 2 * n + 2},
                std::span<const CardText>(extras[index].data(),
                                          std::min(entry.extraTexts.size(), placements.size())),
            };
        }
    }
};

// A function-local static, so the table is built on the first call and that initialisation is
// thread-safe.
const CardTable& cards() {
    static const CardTable table;
    return table;
}

} // namespace

// Entry n lives at index n-1; any number failing isLetter gets nullptr instead of an out-of-range
// index.
const LetterCard* findCard(LetterNumber n) {
    return isLetter(n) ? &cards().cards[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Column is (n-1)%10 and row is (n-1)/10. A 75-pixel pitch for 74-wide buttons leaves 1-pixel
// gaps, and a 31-pixel pitch for 25-tall rows leaves 6-pixel gaps. For example, n=60 gives column
// 9, row 5, at (692, 511).
Rect letterButtonRect(LetterNumber n) {
    if (!isLetter(n)) {
        return {0, 0, 0, 0};
    }
    const int column = (n - 1) % 10;
    const int row = (n - 1) / 10;
    return {17 + 75 * column, 356 + 31 * row, 74, 25};
}

} // namespace lember
