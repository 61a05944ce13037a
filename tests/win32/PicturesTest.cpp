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
    EXPECT_FALSE(pictures.picture("missing.jpg").bitmap);
    EXPECT_FALSE(loaded(L"ole32.dll"));
    EXPECT_FALSE(loaded(L"windowscodecs.dll"));
    EXPECT_TRUE(pictures.picture("pixels.jpg").bitmap);
    EXPECT_FALSE(loaded(L"ole32.dll")) << "a picture stored as pixels loaded COM";
    EXPECT_FALSE(loaded(L"windowscodecs.dll"));
    EXPECT_TRUE(pictures.picture("card01.jpg").bitmap);
    EXPECT_TRUE(loaded(L"windowscodecs.dll"));
}

std::uint32_t pixelAt(const Picture& picture, int x, int y) {
    BITMAP bitmap{};
    GetObjectW(picture.bitmap.get(), sizeof(bitmap), &bitmap);
    return static_cast<const std::uint32_t*>(bitmap.bmBits)[y * picture.width + x] & 0xFFFFFFu;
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

TEST(PicturesFromPixels, KeepEachPixelInItsPlaceWhicheverWayTheRowsRun) {
    for (const bool bottomUp : {true, false}) {
        const std::vector<std::uint8_t> bytes = threeByTwo(bottomUp).bytes();
        const Picture picture = pictureFromPixels(bytes.data(), bytes.size());
        ASSERT_TRUE(picture.bitmap) << bottomUp;
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        EXPECT_EQ(pixelAt(picture, 0, 0), 0x030201u) << bottomUp;
        EXPECT_EQ(pixelAt(picture, 2, 0), 0x232221u) << bottomUp;
        EXPECT_EQ(pixelAt(picture, 0, 1), 0x333231u) << bottomUp;
        EXPECT_EQ(pixelAt(picture, 2, 1), 0x535251u) << bottomUp;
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
        EXPECT_FALSE(picture.bitmap) << name;
        EXPECT_EQ(picture.width, 0) << name;
    }
    const std::vector<std::uint8_t> whole = threeByTwo(true).bytes();
    EXPECT_FALSE(pictureFromPixels(whole.data(), sizeof(BITMAPINFOHEADER) - 1).bitmap);
    EXPECT_FALSE(pictureFromPixels(nullptr, 0).bitmap);
}

// The card stored as pixels, decoded when the test was built, against the same card's file
// decoded by WIC: a picture upside down, mirrored or with red and blue swapped differs by far more.
TEST(PicturesFromPixels, DrawAPictureStoredAsPixelsAsItsFileDecodes) {
    Pictures pictures(GetModuleHandleW(nullptr));
    const Picture& pixels = pictures.picture("pixels.jpg");
    const Picture& decoded = pictures.picture("card01.jpg");
    ASSERT_TRUE(pixels.bitmap);
    ASSERT_TRUE(decoded.bitmap);
    ASSERT_EQ(pixels.width, decoded.width);
    ASSERT_EQ(pixels.height, decoded.height);
    double difference = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t a = pixelAt(pixels, x, y);
            const std::uint32_t b = pixelAt(decoded, x, y);
            for (int shift : {0, 8, 16}) {
                difference += std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF));
            }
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
        EXPECT_FALSE(none.bitmap) << name;
        EXPECT_EQ(none.width, 0) << name;
        EXPECT_EQ(none.height, 0) << name;
    }
}

} // namespace
} // namespace lember::win32
