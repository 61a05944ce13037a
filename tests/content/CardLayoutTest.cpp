/*
 * Checks the geometry CardLayout gives each letter number: the card's panel, picture box and
 * picture size; the word and letter labels built from the catalogue with their fonts, colours,
 * label numbers and positions; the extra labels of composite cards; and the ten-column grid of
 * letter buttons. Expected values are typed out as literals, so moving anything by one pixel
 * fails. Numbers outside 1..kLetterCount give no card and an all-zero button rectangle.
 */
#include "content/CardLayout.h"

#include <climits>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace lember {
namespace {

// Only card 53's panel starts at y 6 rather than 7. The picture box's numbers are the same for
// every card, including 53.
TEST(CardLayout, EveryCardSharesTheCardAreaButLetter53IsOnePixelHigher) {
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        const LetterCard* card = findCard(n);
        // ASSERT stops before a missing card is dereferenced below.
        ASSERT_NE(card, nullptr) << n;
        EXPECT_EQ(card->number, n);
        const Rect expected = n == 53 ? Rect{395, 6, 368, 335} : Rect{395, 7, 368, 335};
        EXPECT_EQ(card->panel, expected) << n;
        EXPECT_EQ(card->pictureBox, (Rect{64, 13, 240, 180})) << n;
    }
}

TEST(CardLayout, Letter42sPictureIsLargerAndClippedByTheBox) {
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        // Card 42's picture is two pixels wider and taller than its 240×180 box.
        const Size expected = n == 42 ? Size{242, 182} : Size{240, 180};
        EXPECT_EQ(findCard(n)->pictureSize, expected) << n;
    }
}

TEST(CardLayout, NumbersOutsideTheAlphabetHaveNoCardAndNoButton) {
    // Besides the neighbours 0 and 61 of the valid range, the extremes of int are tried.
    for (const LetterNumber n : {0, -1, 61, INT_MAX, INT_MIN}) {
        EXPECT_EQ(findCard(n), nullptr) << n;
        EXPECT_EQ(letterButtonRect(n), (Rect{0, 0, 0, 0})) << n;
    }
}

TEST(CardLayout, WordAndLetterTextsComeFromTheCatalogueWithTheirFonts) {
    for (const LetterEntry& entry : allLetters()) {
        const LetterCard& card = *findCard(entry.number);
        EXPECT_EQ(card.word.role, CardTextRole::Word);
        EXPECT_EQ(card.word.text, entry.wordText);
        EXPECT_EQ(card.word.pixelHeight, 37);
        EXPECT_EQ(card.word.colour, entry.number == 53 ? TextColour::Red : TextColour::Purple);
        // Label numbers pair up by card: the word is 2n+1 and the letter 2n+2. Card 1 takes 3 and
        // 4, and card 60 takes 121 and 122, which leaves room below the extras' 126–134.
        EXPECT_EQ(card.word.labelNumber, 2 * entry.number + 1);
        EXPECT_EQ(card.letter.role, CardTextRole::Letter);
        EXPECT_EQ(card.letter.text, entry.letterText);
        EXPECT_EQ(card.letter.pixelHeight, 64);
        EXPECT_EQ(card.letter.colour, TextColour::WindowText);
        EXPECT_EQ(card.letter.labelNumber, 2 * entry.number + 2);
        // Only the count of extras is checked here; their texts and places are checked in
        // CompositeCardsPlaceTheirExtrasWithTheirLabels.
        EXPECT_EQ(card.extras.size(), entry.extraTexts.size());
    }
}

TEST(CardLayout, WordsStandAtY200AndLettersAtY240ButForNamedCards) {
    // These six words sit one pixel higher, at y 199. Card 56's letter is the only one lower, at y
    // 248.
    const std::set<LetterNumber> raisedWords = {29, 36, 38, 43, 45, 46};
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        const LetterCard& card = *findCard(n);
        EXPECT_EQ(card.word.position.y, raisedWords.contains(n) ? 199 : 200) << n;
        EXPECT_EQ(card.letter.position.y, n == 56 ? 248 : 240) << n;
    }
}

// Where every card's word and letter stand, typed again from the layout's own listing rather
// than copied from the program's table: moving any card's text by a pixel fails here.
TEST(CardLayout, EveryCardsTextsStandWhereDesigned) {
    struct Case {
        LetterNumber n;
        Point word;
        Point letter;
    };
    constexpr Case kEveryCard[] = {
        {1, {189, 200}, {135, 240}},  {2, {277, 200}, {3, 240}},    {3, {227, 200}, {139, 240}},
        {4, {209, 200}, {147, 240}},  {5, {219, 200}, {147, 240}},  {6, {221, 200}, {107, 240}},
        {7, {157, 200}, {103, 240}},  {8, {189, 200}, {73, 240}},   {9, {264, 200}, {143, 240}},
        {10, {221, 200}, {89, 240}},  {11, {166, 200}, {111, 240}}, {12, {98, 200}, {148, 240}},
        {13, {229, 200}, {148, 240}}, {14, {227, 200}, {126, 240}}, {15, {166, 200}, {89, 240}},
        {16, {157, 200}, {142, 240}}, {17, {142, 200}, {126, 240}}, {18, {235, 200}, {124, 240}},
        {19, {148, 200}, {144, 240}}, {20, {181, 200}, {102, 240}}, {21, {180, 200}, {109, 240}},
        {22, {181, 200}, {73, 240}},  {23, {221, 200}, {98, 240}},  {24, {157, 200}, {65, 240}},
        {25, {221, 200}, {65, 240}},  {26, {173, 200}, {33, 240}},  {27, {157, 200}, {129, 240}},
        {28, {181, 200}, {97, 240}},  {29, {233, 199}, {108, 240}}, {30, {235, 200}, {124, 240}},
        {31, {149, 200}, {126, 240}}, {32, {173, 200}, {124, 240}}, {33, {205, 200}, {126, 240}},
        {34, {246, 200}, {104, 240}}, {35, {228, 200}, {130, 240}}, {36, {181, 199}, {131, 240}},
        {37, {239, 200}, {133, 240}}, {38, {235, 199}, {103, 240}}, {39, {241, 200}, {137, 240}},
        {40, {232, 200}, {119, 240}}, {41, {204, 200}, {93, 240}},  {42, {233, 200}, {138, 240}},
        {43, {189, 199}, {105, 240}}, {44, {246, 200}, {102, 240}}, {45, {157, 199}, {94, 240}},
        {46, {73, 199}, {65, 240}},   {47, {126, 200}, {126, 240}}, {48, {213, 200}, {103, 240}},
        {49, {228, 200}, {133, 240}}, {50, {238, 200}, {116, 240}}, {51, {197, 200}, {116, 240}},
        {52, {166, 200}, {89, 240}},  {53, {251, 200}, {112, 240}}, {54, {142, 200}, {39, 240}},
        {55, {171, 200}, {62, 240}},  {56, {112, 200}, {134, 248}}, {57, {189, 200}, {121, 240}},
        {58, {227, 200}, {130, 240}}, {59, {205, 200}, {137, 240}}, {60, {134, 200}, {117, 240}},
    };
    // Ties the table's length to kLetterCount at compile time, so adding a letter without adding a
    // row fails the build.
    static_assert(std::size(kEveryCard) == kLetterCount);
    for (const Case& c : kEveryCard) {
        const LetterCard* card = findCard(c.n);
        ASSERT_NE(card, nullptr) << c.n;
        EXPECT_EQ(card->word.position, c.word) << c.n;
        EXPECT_EQ(card->letter.position, c.letter) << c.n;
    }
}

TEST(CardLayout, CompositeCardsPlaceTheirExtrasWithTheirLabels) {
    struct Case {
        LetterNumber n;
        std::size_t index;
        std::string_view text;
        Point at;
        int label;
    };
    // Extra labels are not numbered in card order: card 55's first extra takes 129, between card
    // 53's 128 and card 54's 130.
    const Case cases[] = {
        {2, 0, "э", {295, 200}, 126},
        {53, 0, "л", {280, 200}, 127},
        {53, 1, "п", {230, 200}, 128},
        {54, 0, "ъ", {177, 200}, 130},
        {54, 1, "зэкlэщlэзых", {180, 249}, 131},
        {54, 2, "нагъыщэ", {180, 274}, 132},
        {55, 0, "ь", {229, 200}, 129},
        {55, 1, "зыгъэщабэ", {196, 248}, 133},
        {55, 2, "нагъыщэ", {196, 273}, 134},
    };
    std::set<int> labels;
    for (const Case& c : cases) {
        const auto extras = findCard(c.n)->extras;
        ASSERT_LT(c.index, extras.size()) << c.n;
        const CardText& extra = extras[c.index];
        EXPECT_EQ(extra.role, CardTextRole::Extra);
        EXPECT_EQ(extra.text, c.text);
        EXPECT_EQ(extra.position, c.at) << c.n << "/" << c.index;
        EXPECT_EQ(extra.labelNumber, c.label);
        labels.insert(extra.labelNumber);
    }
    // Nine cases giving nine distinct label numbers means no two extras share a label.
    EXPECT_EQ(labels.size(), 9u);
}

TEST(LetterGrid, ButtonsFillTenColumnsRowByRow) {
    struct Case {
        LetterNumber n;
        Rect rect;
    };
    // Buttons are 74 wide on a 75-pixel pitch from x 17, with rows 31 pixels apart from y 356.
    // Button 60 falls in column 10 of row 6: x = 17 + 9·75 = 692 and y = 356 + 5·31 = 511.
    const Case cases[] = {{1, {17, 356, 74, 25}},   {2, {92, 356, 74, 25}},
                          {10, {692, 356, 74, 25}}, {11, {17, 387, 74, 25}},
                          {51, {17, 511, 74, 25}},  {60, {692, 511, 74, 25}}};
    for (const Case& c : cases) {
        EXPECT_EQ(letterButtonRect(c.n), c.rect) << c.n;
    }
}

// 784×542 is the client area. Every pair of the 60 buttons is tested, 1770 pairs in all.
TEST(LetterGrid, ButtonsNeitherOverlapNorLeaveTheClientArea) {
    for (LetterNumber a = 1; a <= kLetterCount; ++a) {
        const Rect r = letterButtonRect(a);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, 784) << a;
        EXPECT_LE(r.y + r.height, 542) << a;
        for (LetterNumber b = a + 1; b <= kLetterCount; ++b) {
            const Rect s = letterButtonRect(b);
            // Rectangles that only touch at an edge count as apart, because the comparisons use
            // <=.
            const bool apart = r.x + r.width <= s.x || s.x + s.width <= r.x ||
                               r.y + r.height <= s.y || s.y + s.height <= r.y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
}

} // namespace
} // namespace lember
