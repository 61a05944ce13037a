/*
 * Checks the screen layout for viewports that are taller than wide. isUpright decides which
 * viewports get it, and uprightLayoutFor turns a viewport into letter buttons, two mode buttons, a
 * menu bar, a card origin and a card scale. Five phone and tablet sizes each check three things.
 * First, every button is at least kTouchTargetHeight on both sides, lies inside the screen and
 * overlaps no other button. Second, the card scaled from kCardArea fits between the menu bar and
 * the buttons. Third, the letters fill rows of kUprightColumns from left to right. A separate test
 * covers a screen too short for the grid.
 */
#include "content/UprightLayout.h"

#include "content/CardLayout.h"

#include <gtest/gtest.h>
#include <vector>

namespace lember {
namespace {

// Edges are half-open, so rectangles that only touch do not overlap: a at x 0 with width 10 and b
// at x 10 give 10 < 10, which is false.
bool overlap(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// A rectangle whose far edge equals the viewport's width or height still counts as inside.
bool inside(Rect r, Size viewport) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= viewport.width &&
           r.y + r.height <= viewport.height;
}

// Letters keep their order, and the learning and test buttons come last, so in a failure message
// the two highest indices name the mode buttons.
std::vector<Rect> buttonsOf(const UprightLayout& layout) {
    std::vector<Rect> buttons(layout.letterButtons.begin(), layout.letterButtons.end());
    buttons.push_back(layout.learningMode);
    buttons.push_back(layout.testMode);
    return buttons;
}

TEST(UprightLayout, OnlyATallerThanWideViewportIsUpright) {
    EXPECT_TRUE(isUpright({390, 844}));
    EXPECT_TRUE(isUpright({768, 1024}));
    EXPECT_FALSE(isUpright({784, 542}));
    // The square case pins down that equal sides are not upright.
    EXPECT_FALSE(isUpright({600, 600}));
}

// Phones and tablets held upright, from the smallest common phone to a large tablet.
class UprightViewport : public testing::TestWithParam<Size> {};

TEST_P(UprightViewport, EveryButtonIsFingerSizedInsideTheScreenAndApartFromTheOthers) {
    const Size viewport = GetParam();
    const UprightLayout layout = uprightLayoutFor(viewport);
    const std::vector<Rect> buttons = buttonsOf(layout);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_GE(buttons[i].height, kTouchTargetHeight) << "button " << i;
        // The minimum applies to the width too, so narrow columns cannot pass on height alone.
        EXPECT_GE(buttons[i].width, kTouchTargetHeight) << "button " << i;
        EXPECT_TRUE(inside(buttons[i], viewport)) << "button " << i;
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            // Starting j at i + 1 checks each pair of buttons once.
            EXPECT_FALSE(overlap(buttons[i], buttons[j])) << i << " and " << j;
        }
    }
}

TEST_P(UprightViewport, TheCardStandsAboveTheButtonsAndFitsTheWidth) {
    const Size viewport = GetParam();
    const UprightLayout layout = uprightLayoutFor(viewport);
    // The cast truncates toward zero, so the checked card can be up to a pixel smaller than the
    // scaled area.
    const Rect card{layout.cardOrigin.x, layout.cardOrigin.y,
                    static_cast<int>(layout.cardFactor * kCardArea.width),
                    static_cast<int>(layout.cardFactor * kCardArea.height)};
    EXPECT_GT(layout.cardFactor, 0.4); // 0.46 on the smallest phone here
    EXPECT_TRUE(inside(card, viewport));
    EXPECT_GE(card.y, layout.menuBar.y + layout.menuBar.height);
    for (const Rect& button : buttonsOf(layout)) {
        EXPECT_GE(button.y, card.y + card.height);
    }
}

TEST_P(UprightViewport, LettersRunRowByRowInTheAlphabetsOrder) {
    const UprightLayout layout = uprightLayoutFor(GetParam());
    for (std::size_t i = 1; i < layout.letterButtons.size(); ++i) {
        const Rect before = layout.letterButtons[i - 1];
        const Rect now = layout.letterButtons[i];
        // An index that is a multiple of the column count starts a new row; only the downward step
        // is checked there, not the return to the left edge.
        if (i % kUprightColumns == 0) {
            EXPECT_GT(now.y, before.y) << i;
        } else {
            EXPECT_EQ(now.y, before.y) << i;
            EXPECT_GT(now.x, before.x) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UprightViewport,
                         testing::Values(Size{360, 740}, Size{390, 844}, Size{412, 915},
                                         Size{768, 1024}, Size{1024, 1366}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A screen too short for the grid keeps the buttons at their smallest height; the page scrolls.
TEST(UprightLayout, AShortScreenKeepsTheButtonsFingerSized) {
    const UprightLayout layout = uprightLayoutFor({320, 400});
    for (const Rect& button : layout.letterButtons) {
        EXPECT_GE(button.height, kTouchTargetHeight);
        // Only the top is bounded here, because a short screen scrolls and the buttons may run
        // past its bottom.
        EXPECT_GE(button.y, layout.menuBar.height);
    }
    EXPECT_GE(layout.cardFactor, 0.0);
}

} // namespace
} // namespace lember
