#include "win32/ScaledFonts.h"

#include <gtest/gtest.h>

namespace lember::win32 {
namespace {

LONG heightOf(HFONT font) {
    LOGFONTW description{};
    return GetObjectW(font, sizeof(description), &description) != 0 ? description.lfHeight : 0;
}

class ScaledFontsTest : public testing::Test {
protected:
    DesignedFonts designed_{{}};
    ScaledFonts fonts_{designed_};
};

// The character height (a negative LOGFONT height) is the designed one at the scale, rounded,
// and never below one pixel.
TEST_F(ScaledFontsTest, AFontIsMadeAtTheScaledCharacterHeight) {
    const struct {
        int designed;
        double factor;
        LONG height;
    } cases[] = {
        {11, 1.0, -11}, {11, 1.30612, -14}, {16, 2.5, -40}, {13, 1.5, -20}, {13, 0.01, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(heightOf(fonts_.font({kTahoma, c.designed, true}, {c.factor})), c.height)
            << c.designed << " at " << c.factor;
    }
}

TEST_F(ScaledFontsTest, OneDesignedFontAtOneScaleIsOneFont) {
    const HFONT first = fonts_.font({kTahoma, 13, true}, {2.0});
    EXPECT_EQ(fonts_.font({kTahoma, 13, true}, {2.0}), first);
    EXPECT_NE(fonts_.font({kTahoma, 13, false}, {2.0}), first);
    EXPECT_NE(fonts_.font({kTimesNewRoman, 13, true}, {2.0}), first);
}

// Back at the previous scale (leaving fullscreen) the fonts made for it are used again.
TEST_F(ScaledFontsTest, ThePreviousScalesFontsAreKept) {
    const HFONT designed = fonts_.font({kTahoma, 16, true}, {1.0});
    const HFONT fullScreen = fonts_.font({kTahoma, 16, true}, {2.4});
    EXPECT_EQ(fonts_.font({kTahoma, 16, true}, {1.0}), designed);
    EXPECT_EQ(fonts_.font({kTahoma, 16, true}, {2.4}), fullScreen);
    EXPECT_EQ(heightOf(designed), -16);
}

} // namespace
} // namespace lember::win32
