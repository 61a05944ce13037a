#include "win32/ScaledPictures.h"

#include "win32/Handles.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lember::win32 {
namespace {

// The 32-bit pixels of a decoded or scaled picture, row by row.
std::vector<std::uint32_t> pixelsOf(const Picture& picture) {
    DIBSECTION section{};
    if (!picture.bitmap || GetObjectW(picture.bitmap.get(), sizeof(section), &section) == 0 ||
        section.dsBm.bmBits == nullptr) {
        return {};
    }
    const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    return {bits, bits + static_cast<std::size_t>(picture.width) * picture.height};
}

// The mean difference per colour sample of two pictures of one size, out of 255.
double meanDifference(const Picture& a, const Picture& b) {
    const std::vector<std::uint32_t> first = pixelsOf(a);
    const std::vector<std::uint32_t> second = pixelsOf(b);
    EXPECT_EQ(first.size(), second.size());
    if (first.empty() || first.size() != second.size()) {
        return 255.0;
    }
    double sum = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            sum += std::abs(static_cast<int>((first[i] >> shift) & 0xff) -
                            static_cast<int>((second[i] >> shift) & 0xff));
        }
    }
    return sum / (3.0 * static_cast<double>(first.size()));
}

class ScaledPicturesTest : public testing::Test {
protected:
    Pictures pictures_{GetModuleHandleW(nullptr)};
    ScaledPictures scaled_{pictures_};
};

TEST(PictureResourceName, DotsAndTheDoubleSizeMarkBecomeUnderscores) {
    const struct {
        std::string_view file;
        std::wstring_view resource;
    } cases[] = {
        {"card01.jpg", L"CARD01_JPG"},
        {"card01@2x.jpg", L"CARD01_2X_JPG"},
        {"about@2x.png", L"ABOUT_2X_PNG"},
        {"top.jpg", L"TOP_JPG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureResourceName(c.file), c.resource) << c.file;
    }
}

TEST_F(ScaledPicturesTest, AtScaleOneTheDecodedPictureIsDrawnAsItIs) {
    const Picture& decoded = pictures_.picture("card01.jpg");
    ASSERT_TRUE(decoded.bitmap);
    EXPECT_EQ(&scaled_.picture("card01.jpg", {1.0}), &decoded);
}

// Above scale 1 every copy is made from the 2x source, at the picture's designed size (240 x 180)
// times the scale; below it, from the 1x one.
TEST_F(ScaledPicturesTest, ACopyIsMadeAtTheScaledSizeFromTheSourceForItsScale) {
    const Picture& single = pictures_.picture("card01.jpg");
    const Picture& doubled = pictures_.picture("card01@2x.jpg");
    ASSERT_EQ(single.width, 240);
    ASSERT_EQ(doubled.width, 480);
    const struct {
        double factor;
        int width;
        int height;
        const Picture& source;
    } cases[] = {
        {0.5, 120, 90, single},   {1.25, 300, 225, doubled}, {1.30612, 313, 235, doubled},
        {2.0, 480, 360, doubled}, {2.5, 600, 450, doubled},
    };
    for (const auto& c : cases) {
        const Picture& copy = scaled_.picture("card01.jpg", {c.factor});
        ASSERT_TRUE(copy.bitmap) << c.factor;
        EXPECT_EQ(copy.width, c.width) << c.factor;
        EXPECT_EQ(copy.height, c.height) << c.factor;
        EXPECT_EQ(meanDifference(copy, scaledPicture(c.source, c.width, c.height)), 0.0)
            << c.factor;
    }
}

// At scale 2 the card is its 2x source pixel for pixel, with the detail a stretched 1x card lacks.
TEST_F(ScaledPicturesTest, AtScaleTwoTheCardHasTheDetailOfItsDoubleSizeSource) {
    const Picture& copy = scaled_.picture("card01.jpg", {2.0});
    EXPECT_EQ(pixelsOf(copy), pixelsOf(pictures_.picture("card01@2x.jpg")));
    const Picture stretched = scaledPicture(pictures_.picture("card01.jpg"), 480, 360);
    EXPECT_GT(meanDifference(copy, stretched), 0.5);
}

// A picture without a 2x source, or whose 2x source does not decode, is stretched from its 1x
// one; a picture that is not there at all draws as nothing at any scale.
TEST_F(ScaledPicturesTest, WithoutADecodableDoubleSizeSourceTheSinglePictureIsStretched) {
    for (const std::string_view name : {"lonely.jpg", "broken.jpg"}) {
        const Picture& single = pictures_.picture(name);
        ASSERT_TRUE(single.bitmap) << name;
        const Picture& copy = scaled_.picture(name, {2.0});
        EXPECT_EQ(copy.width, single.width * 2) << name;
        EXPECT_EQ(meanDifference(copy, scaledPicture(single, copy.width, copy.height)), 0.0)
            << name;
    }
    for (const double factor : {0.5, 1.0, 2.0}) {
        EXPECT_FALSE(scaled_.picture("missing.jpg", {factor}).bitmap) << factor;
    }
}

// Entering and leaving fullscreen goes between two scales: each keeps its copy.
TEST_F(ScaledPicturesTest, TheCopiesOfTheCurrentAndThePreviousScaleAreKept) {
    const HBITMAP atTwo = scaled_.picture("card01.jpg", {2.0}).bitmap.get();
    EXPECT_EQ(scaled_.picture("card01.jpg", {2.0}).bitmap.get(), atTwo);
    const HBITMAP atOneAndAHalf = scaled_.picture("card01.jpg", {1.5}).bitmap.get();
    EXPECT_EQ(scaled_.picture("card01.jpg", {2.0}).bitmap.get(), atTwo);
    EXPECT_EQ(scaled_.picture("card01.jpg", {1.5}).bitmap.get(), atOneAndAHalf);
}

// A picture drawn from pixels stored elsewhere scales as the same pixels in a bitmap do, smaller
// (a window below its designed size) and larger.
TEST_F(ScaledPicturesTest, APictureStoredAsPixelsScalesAsABitmapOfThemDoes) {
    const Picture& stored = pictures_.picture("pixels.jpg");
    ASSERT_TRUE(stored);
    ASSERT_FALSE(stored.bitmap);
    const Picture copied = scaledPicture(stored, stored.width, stored.height);
    ASSERT_TRUE(copied.bitmap);
    for (const double factor : {0.5, 0.75, 1.5}) {
        const int width = Scale{factor}.px(stored.width);
        const int height = Scale{factor}.px(stored.height);
        const Picture fromStored = scaledPicture(stored, width, height);
        const Picture fromBitmap = scaledPicture(copied, width, height);
        ASSERT_EQ(fromStored.width, width) << factor;
        EXPECT_LT(meanDifference(fromStored, fromBitmap), 0.5) << factor;
    }
}

TEST(ScaledPicture, NothingToScaleGivesAnEmptyPicture) {
    const Picture empty;
    EXPECT_FALSE(scaledPicture(empty, 10, 10).bitmap);
}

} // namespace
} // namespace lember::win32
