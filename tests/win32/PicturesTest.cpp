#include "win32/Pictures.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lember::win32 {
namespace {

bool loaded(const wchar_t* library) {
    return GetModuleHandleW(library) != nullptr;
}

// COM and WIC stay unloaded until a picture is decoded: making the pictures, as the program does
// before its window, and asking for one that is not there load neither. ctest runs this test in a
// program of its own, which starts with neither loaded.
TEST(PicturesStartUp, LoadComAndWicWithTheFirstPictureDecoded) {
    ASSERT_FALSE(loaded(L"ole32.dll") || loaded(L"windowscodecs.dll"))
        << "COM was loaded before the test began";
    Pictures pictures(GetModuleHandleW(nullptr));
    EXPECT_FALSE(pictures.picture("missing.jpg"));
    EXPECT_FALSE(loaded(L"ole32.dll"));
    EXPECT_FALSE(loaded(L"windowscodecs.dll"));
    EXPECT_TRUE(pictures.picture("pixels.jpg"));
    EXPECT_FALSE(loaded(L"ole32.dll")) << "a picture stored as pixels loaded COM";
    EXPECT_FALSE(loaded(L"windowscodecs.dll"));
    EXPECT_TRUE(pictures.picture("card01.jpg"));
    EXPECT_TRUE(loaded(L"windowscodecs.dll"));
}

// The picture as it draws, 0x00RRGGBB a pixel, row by row from the top; nothing for a picture
// that does not draw.
std::vector<std::uint32_t> drawnPixels(const Picture& picture, int width, int height) {
    std::uint32_t* bits = nullptr;
    const Picture target = newPicture(width, height, bits);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!target.bitmap || !dc) {
        ADD_FAILURE() << "no bitmap to draw the picture into";
        return {};
    }
    SelectedObject selected(dc.get(), target.bitmap.get());
    if (!copyPicture(dc.get(), picture, {0, 0, width, height})) {
        return {};
    }
    GdiFlush();
    std::vector<std::uint32_t> pixels(bits, bits + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : pixels) {
        pixel &= 0xFFFFFFu;
    }
    return pixels;
}

std::vector<std::uint32_t> drawnPixels(const Picture& picture) {
    return drawnPixels(picture, picture.width, picture.height);
}

// The bytes of a BITMAP resource: the header, then 24-bit rows padded to four bytes.
struct PixelResource {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 0, 0, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> rows;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> all(sizeof header);
        std::memcpy(all.data(), &header, sizeof header);
        all.insert(all.end(), rows.begin(), rows.end());
        return all;
    }
};

// Three pixels wide, so that each row has three bytes of padding; two rows.
PixelResource threeByTwo(bool bottomUp) {
    PixelResource resource;
    resource.header.biWidth = 3;
    resource.header.biHeight = bottomUp ? 2 : -2;
    // Blue, green, red for each pixel; the padding is not zero, to show it is skipped.
    const std::vector<std::uint8_t> top{0x01, 0x02, 0x03, 0x11, 0x12, 0x13,
                                        0x21, 0x22, 0x23, 0xEE, 0xEE, 0xEE};
    const std::vector<std::uint8_t> bottom{0x31, 0x32, 0x33, 0x41, 0x42, 0x43,
                                           0x51, 0x52, 0x53, 0xEE, 0xEE, 0xEE};
    resource.rows = bottomUp ? bottom : top;
    resource.rows.insert(resource.rows.end(), (bottomUp ? top : bottom).begin(),
                         (bottomUp ? top : bottom).end());
    return resource;
}

// Drawn straight from the bytes, which no copy stands in for.
TEST(PicturesFromPixels, KeepEachPixelInItsPlaceWhicheverWayTheRowsRun) {
    for (const bool bottomUp : {true, false}) {
        const std::vector<std::uint8_t> bytes = threeByTwo(bottomUp).bytes();
        const Picture picture = pictureFromPixels(bytes.data(), bytes.size());
        ASSERT_TRUE(picture) << bottomUp;
        EXPECT_FALSE(picture.bitmap) << "the pixels were copied";
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        const std::vector<std::uint32_t> drawn = drawnPixels(picture);
        ASSERT_EQ(drawn.size(), 6u) << bottomUp;
        EXPECT_EQ(drawn[0], 0x030201u) << bottomUp;
        EXPECT_EQ(drawn[2], 0x232221u) << bottomUp;
        EXPECT_EQ(drawn[3], 0x333231u) << bottomUp;
        EXPECT_EQ(drawn[5], 0x535251u) << bottomUp;
    }
}

TEST(PicturesFromPixels, GiveNothingForBytesThatAreNotWholeTwentyFourBitRows) {
    const std::vector<std::pair<std::string, std::function<void(PixelResource&)>>> cases{
        {"the last row cut short", [](PixelResource& r) { r.rows.pop_back(); }},
        {"no rows", [](PixelResource& r) { r.rows.clear(); }},
        {"32 bits a pixel", [](PixelResource& r) { r.header.biBitCount = 32; }},
        {"a palette", [](PixelResource& r) { r.header.biClrUsed = 2; }},
        {"run-length coded", [](PixelResource& r) { r.header.biCompression = BI_RLE8; }},
        {"two planes", [](PixelResource& r) { r.header.biPlanes = 2; }},
        {"no width", [](PixelResource& r) { r.header.biWidth = 0; }},
        {"a negative width", [](PixelResource& r) { r.header.biWidth = -3; }},
        {"no height", [](PixelResource& r) { r.header.biHeight = 0; }},
        {"a height beyond any picture", [](PixelResource& r) { r.header.biHeight = 1 << 30; }},
        {"the least height there is", [](PixelResource& r) { r.header.biHeight = LONG_MIN; }},
        {"a header larger than the bytes", [](PixelResource& r) { r.header.biSize = 1 << 20; }},
        {"a header shorter than its own kind", [](PixelResource& r) { r.header.biSize = 12; }},
    };
    for (const auto& [name, spoil] : cases) {
        PixelResource resource = threeByTwo(true);
        spoil(resource);
        const std::vector<std::uint8_t> bytes = resource.bytes();
        const Picture picture = pictureFromPixels(bytes.data(), bytes.size());
        EXPECT_FALSE(picture) << name;
        EXPECT_EQ(picture.width, 0) << name;
        EXPECT_TRUE(drawnPixels(picture, 3, 2).empty()) << name;
    }
    const std::vector<std::uint8_t> whole = threeByTwo(true).bytes();
    EXPECT_FALSE(pictureFromPixels(whole.data(), sizeof(BITMAPINFOHEADER) - 1));
    EXPECT_FALSE(pictureFromPixels(nullptr, 0));
}

// The card stored as pixels, decoded when the test was built, against the same card's file
// decoded by WIC: a picture upside down, mirrored or with red and blue swapped differs by far more.
TEST(PicturesFromPixels, DrawAPictureStoredAsPixelsAsItsFileDecodes) {
    Pictures pictures(GetModuleHandleW(nullptr));
    const Picture& pixels = pictures.picture("pixels.jpg");
    const Picture& decoded = pictures.picture("card01.jpg");
    ASSERT_TRUE(pixels);
    ASSERT_TRUE(decoded.bitmap);
    ASSERT_EQ(pixels.width, decoded.width);
    ASSERT_EQ(pixels.height, decoded.height);
    const std::vector<std::uint32_t> stored = drawnPixels(pixels);
    const std::vector<std::uint32_t> fromFile = drawnPixels(decoded);
    ASSERT_EQ(stored.size(), fromFile.size());
    double difference = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            difference += std::abs(static_cast<int>((stored[i] >> shift) & 0xFF) -
                                   static_cast<int>((fromFile[i] >> shift) & 0xFF));
        }
    }
    difference /= 3.0 * pixels.width * pixels.height;
    EXPECT_LT(difference, 2.0) << "mean difference per colour sample, of 255";
    RecordProperty("meanDifference", std::to_string(difference));
}

TEST(Pictures, DecodeEachFileOnceAndGiveNothingForWhatDoesNotDecode) {
    Pictures pictures(GetModuleHandleW(nullptr));
    const Picture& card = pictures.picture("card01.jpg");
    ASSERT_TRUE(card.bitmap);
    EXPECT_EQ(card.width, 240);
    EXPECT_EQ(card.height, 180);
    BITMAP bitmap{};
    ASSERT_EQ(GetObjectW(card.bitmap.get(), sizeof(bitmap), &bitmap), sizeof(bitmap));
    EXPECT_EQ(bitmap.bmBitsPixel, 32);
    EXPECT_NE(bitmap.bmBits, nullptr);
    EXPECT_EQ(&pictures.picture("card01.jpg"), &card) << "decoded again";
    for (const char* name : {"broken@2x.jpg", "missing.jpg", ""}) {
        const Picture& none = pictures.picture(name);
        EXPECT_FALSE(none) << name;
        EXPECT_EQ(none.width, 0) << name;
        EXPECT_EQ(none.height, 0) << name;
    }
}

} // namespace
} // namespace lember::win32
