/*
 * Lays out the upright page: the menu bar at the top and the card under it, scaled to the height
 * left after the fixed rows and a letter grid of 44-pixel rows. Below the card come the mode
 * buttons, the counts and the grid, placed upward from the viewport's bottom. Height the card
 * cannot use, because its width limits it, makes the grid rows taller, up to kTallestButton. On a
 * viewport too short for this, the card's factor drops to 0 and everything is placed as if the
 * viewport were tall enough, so the grid runs past the bottom.
 */
#include "content/UprightLayout.h"

#include "content/CardLayout.h"

#include <algorithm>

namespace lember {

namespace {

constexpr int kMargin = 6;
constexpr int kGap = 3;
constexpr int kMenuBarHeight = 28;
constexpr int kCountsHeight = 24;
// Taller buttons than this would only take room from the card on a tall screen.
constexpr int kTallestButton = 72;

} // namespace

bool isUpright(Size viewport) {
    return viewport.height > viewport.width;
}

UprightLayout uprightLayoutFor(Size viewport) {
    UprightLayout layout{};
    // A width below 24 is raised to 24, where (24 - 12 - 15) / 6 truncates to 0, so no button
    // width is negative.
    const int width = std::max(viewport.width, kUprightColumns * (kGap + 1));
    layout.menuBar = {0, 0, width, kMenuBarHeight};

    const int buttonWidth = (width - 2 * kMargin - (kUprightColumns - 1) * kGap) / kUprightColumns;
    const int gridWidth = kUprightColumns * buttonWidth + (kUprightColumns - 1) * kGap;
    // Centres what integer division leaves over: at width 390, buttonWidth is 363 / 6 = 60,
    // gridWidth 375, gridLeft 7.
    const int gridLeft = (width - gridWidth) / 2;
    const auto gridHeight = [](int rowHeight) {
        return kUprightRows * rowHeight + (kUprightRows - 1) * kGap;
    };
    // Everything but the card and the letter grid, from the top down.
    const int fixed = kMenuBarHeight + kMargin + kGap + kTouchTargetHeight + kGap + kCountsHeight +
                      kMargin + kMargin;

    // The card as wide as the screen allows; what height is left over goes to the buttons.
    const double widest = static_cast<double>(width - 2 * kMargin) / kCardArea.width;
    int rowHeight = kTouchTargetHeight;
    // With fixed = 120 and a 467-pixel grid, an 844-high viewport leaves 257; a negative value is
    // clamped to a zero factor below.
    const int forCard = viewport.height - fixed - gridHeight(rowHeight);
    double cardFactor = std::clamp(static_cast<double>(forCard) / kCardArea.height, 0.0, widest);
    const int spare = forCard - static_cast<int>(cardFactor * kCardArea.height);
    if (spare > 0) {
        // The spare height is shared among the ten rows, so the grid grows by at most spare.
        rowHeight = std::min(kTallestButton, rowHeight + spare / kUprightRows);
    }
    layout.cardFactor = cardFactor;
    const int cardWidth = static_cast<int>(cardFactor * kCardArea.width);
    const int cardHeight = static_cast<int>(cardFactor * kCardArea.height);
    layout.cardOrigin = {(width - cardWidth) / 2, kMenuBarHeight + kMargin};

    // Anchors the grid kMargin above the viewport's bottom, or above the content's own bottom when
    // that is lower.
    const int gridTop = std::max(viewport.height, fixed + gridHeight(rowHeight) + cardHeight) -
                        kMargin - gridHeight(rowHeight);
    const int countsTop = gridTop - kMargin - kCountsHeight;
    const int modesTop = countsTop - kGap - kTouchTargetHeight;
    // The test button is aligned right, so an odd width's extra pixel goes to the gap: with
    // gridWidth 375, half is 186 and the buttons span 7..193 and 196..382.
    const int half = (gridWidth - kGap) / 2;
    layout.learningMode = {gridLeft, modesTop, half, kTouchTargetHeight};
    layout.testMode = {gridLeft + gridWidth - half, modesTop, half, kTouchTargetHeight};
    // Each caption takes three quarters of its half and the count the rest: 139 and 47 for a half
    // of 186.
    const int captionWidth = half * 3 / 4;
    layout.rightCaption = {gridLeft, countsTop, captionWidth, kCountsHeight};
    layout.rightCount = {gridLeft + captionWidth, countsTop, half - captionWidth, kCountsHeight};
    layout.errorCaption = {layout.testMode.x, countsTop, captionWidth, kCountsHeight};
    layout.errorCount = {layout.testMode.x + captionWidth, countsTop, half - captionWidth,
                         kCountsHeight};
    layout.scenery = {0, kMenuBarHeight, width, modesTop - kGap - kMenuBarHeight};
    layout.buttonArea = {0, modesTop - kGap, width,
                         std::max(viewport.height, gridTop + gridHeight(rowHeight) + kMargin) -
                             (modesTop - kGap)};

    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        const int column = (n - 1) % kUprightColumns;
        const int row = (n - 1) / kUprightColumns;
        layout.letterButtons[static_cast<std::size_t>(n - 1)] = {
            gridLeft + column * (buttonWidth + kGap), gridTop + row * (rowHeight + kGap),
            buttonWidth, rowHeight};
    }
    // Three eighths of the row height: 44 gives 16, and 72 gives 27, clamped to 22.
    layout.captionPixelHeight = std::clamp(rowHeight * 3 / 8, 14, 22);
    return layout;
}

} // namespace lember
