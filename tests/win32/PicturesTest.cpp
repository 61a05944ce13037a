#include "win32/Pictures.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(pictures.picture("card01.jpg").bitmap);
    EXPECT_TRUE(loaded(L"windowscodecs.dll"));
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
