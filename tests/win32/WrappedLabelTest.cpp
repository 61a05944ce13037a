#include "content/WindowLayout.h"
#include "sound/WideText.h"
#include "win32/DataFolder.h"
#include "win32/DesignedFonts.h"
#include "win32/Painting.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace lember::win32 {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 64;

// What a label draws, black on white, as one darkness value (0 to 255) a pixel.
std::vector<int> drawn(HFONT font, const std::wstring& text, RECT box) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawWrappedLabel(dc, font, text, RGB(0, 0, 0), box);
    GdiFlush();
    std::vector<int> darkness(kWidth * kHeight);
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (std::size_t i = 0; i < darkness.size(); ++i) {
        darkness[i] = 255 - pixels[4 * i + 1];
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return darkness;
}

long inkOf(const std::vector<int>& darkness) {
    long ink = 0;
    for (const int value : darkness) {
        ink += value;
    }
    return ink;
}

RECT designedBox(const LabelLook& look) {
    return {0, 0, look.box.width, look.box.height};
}

class WrappedLabelTest : public testing::Test {
protected:
    DesignedFonts fonts_{programFontFolder()};
};

// A bold text has thicker strokes than the regular one, not only wider gaps: the bold face of
// the stand-in for "Tahoma" and "MS Sans Serif" is loaded with its regular face.
TEST_F(WrappedLabelTest, ABoldLabelHasThickerStrokesThanARegularOne) {
    const LabelLook& purpose = kAboutLayout.purpose;
    for (const FontLook& bold :
         {purpose.font, kAboutLayout.contact.font, FontLook{kTahoma, 13, true}}) {
        const FontLook regular{bold.family, bold.pixelHeight, false};
        const std::wstring text = wideText(purpose.text);
        const RECT wide{0, 0, kWidth, kHeight};
        const long boldInk = inkOf(drawn(fonts_.font(bold, {1.0}), text, wide));
        const long regularInk = inkOf(drawn(fonts_.font(regular, {1.0}), text, wide));
        // The regular face widened draws about 1.2 to 1.3 times the ink, the bold face 1.6.
        EXPECT_GT(boldInk * 2, regularInk * 3)
            << bold.family << " " << bold.pixelHeight << " px: bold " << boldInk << ", regular "
            << regularInk;
    }
}

// The About box's description wraps into two lines in its 26 px box; the second line's
// descenders reach below the box and are drawn whole, as in a box tall enough for them.
TEST_F(WrappedLabelTest, TheLastLineKeepsItsDescendersBelowTheBox) {
    const LabelLook& purpose = kAboutLayout.purpose;
    const HFONT font = fonts_.font(purpose.font, {1.0});
    const std::wstring text = wideText(purpose.text);
    const RECT box = designedBox(purpose);
    const RECT tall{box.left, box.top, box.right, kHeight};
    const std::vector<int> inBox = drawn(font, text, box);
    const std::vector<int> unbounded = drawn(font, text, tall);
    long inkBelowBox = 0;
    for (int y = box.bottom; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            inkBelowBox += unbounded[static_cast<std::size_t>(y * kWidth + x)];
        }
    }
    ASSERT_GT(inkBelowBox, 0) << "the text no longer reaches below its box";
    int differing = 0;
    for (std::size_t i = 0; i < inBox.size(); ++i) {
        differing += inBox[i] != unbounded[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "pixels lost to the box, of " << inkBelowBox << " ink below it";
}

} // namespace
} // namespace lember::win32
