#include "content/DrawingScale.h"

#include "content/CardLayout.h"
#include "content/WindowLayout.h"

#include <gtest/gtest.h>

namespace lember {
namespace {

struct ScaleCase {
    const char* what;
    Size clientArea;
    double factor;
    Point origin;
    Size size;
};

TEST(DrawingScale, UniformScaleCentredWithBands) {
    const ScaleCase cases[] = {
        {"the designed size", {784, 542}, 1.0, {0, 0}, {784, 542}},
        {"twice the designed size", {1568, 1084}, 2.0, {0, 0}, {1568, 1084}},
        {"fullscreen at 1920 x 1080 below a 25-pixel menu bar",
         {1920, 1055},
         1055.0 / 542,
         {197, 0},
         {1526, 1055}},
        {"taller only: bands above and below", {784, 1000}, 1.0, {0, 229}, {784, 542}},
        {"wider only: bands left and right", {1000, 542}, 1.0, {108, 0}, {784, 542}},
        {"half the designed size", {392, 271}, 0.5, {0, 0}, {392, 271}},
        {"an empty client area", {0, 0}, 0.0, {0, 0}, {0, 0}},
    };
    for (const ScaleCase& c : cases) {
        const DrawingScale scale = drawingScaleFor(c.clientArea, kMainClientSize);
        EXPECT_DOUBLE_EQ(scale.factor, c.factor) << c.what;
        EXPECT_EQ(scale.origin, c.origin) << c.what;
        EXPECT_EQ(scale.size, c.size) << c.what;
    }
}

// At the designed size every place of the tables is used as it stands.
TEST(DrawingScale, FactorOneLeavesEveryDesignedPlace) {
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        const Rect button = letterButtonRect(n);
        EXPECT_EQ(scaledRect(button, {0, 0}, 1.0), button) << n;
        const LetterCard& card = *findCard(n);
        EXPECT_EQ(scaledRect(card.pictureBox, {card.panel.x, card.panel.y}, 1.0), card.pictureBox)
            << n;
    }
    EXPECT_EQ(scaledRect(kTopPicture.box, {0, 0}, 1.0), kTopPicture.box);
    EXPECT_EQ(scaledFontHeight(11, 1.0), 11);
}

// Rounding each edge on its own keeps neighbours one designed pixel apart at any factor, and a
// child placed in a scaled parent stands where the drawing's own scaled edges are.
TEST(DrawingScale, EdgesStayWhereTheScaledDrawingPutsThem) {
    for (const double factor : {0.5, 0.77, 1.3, 1055.0 / 542, 2.0, 2.49}) {
        for (LetterNumber n = 1; n < kLetterCount; ++n) {
            if (n % 10 == 0) {
                continue; // the last button of a row has no right neighbour
            }
            const Rect left = scaledRect(letterButtonRect(n), {0, 0}, factor);
            const Rect right = scaledRect(letterButtonRect(n + 1), {0, 0}, factor);
            // Designed one pixel apart, they neither overlap nor drift further apart.
            EXPECT_GE(right.x, left.x + left.width) << factor << " " << n;
            EXPECT_LE(right.x - (left.x + left.width), scaledCoordinate(1, factor) + 1)
                << factor << " " << n;
        }
        const LetterCard& card = *findCard(42);
        const Rect panel = scaledRect(card.panel, {0, 0}, factor);
        const Rect inside = scaledRect(card.pictureBox, {card.panel.x, card.panel.y}, factor);
        const Rect whole =
            scaledRect({card.panel.x + card.pictureBox.x, card.panel.y + card.pictureBox.y,
                        card.pictureBox.width, card.pictureBox.height},
                       {0, 0}, factor);
        EXPECT_EQ((Rect{panel.x + inside.x, panel.y + inside.y, inside.width, inside.height}),
                  whole)
            << factor;
    }
}

TEST(DrawingScale, FontHeightsScaleAndNeverVanish) {
    EXPECT_EQ(scaledFontHeight(11, 1055.0 / 542), 21);
    EXPECT_EQ(scaledFontHeight(64, 2.0), 128);
    EXPECT_EQ(scaledFontHeight(11, 0.01), 1);
    EXPECT_EQ(scaledFontHeight(11, 0.0), 1);
}

} // namespace
} // namespace lember
