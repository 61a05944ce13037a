// Pixel pictures: what the build tool writes is what the window draws, in place when it can, and
// anything that is not one whole picture is refused.

#include "assets/PixelPicture.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using lember::encodePixelPicture;
using lember::pixelPicture;

// A small picture whose every pixel differs, half transparent in one corner.
QImage sample() {
    // Five by three pixels, with channels 40x, 80y and 7(x+y), topping out at 160, 160 and 42, so
    // no two pixels match and nothing overflows a byte.
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgba(40 * x, 80 * y, 7 * (x + y), 255));
        }
    }
    // The only non-opaque pixel, there to show that decoding keeps its colour but not its alpha.
    image.setPixel(0, 0, qRgba(10, 20, 30, 128));
    return image;
}

void expectSamplePixels(const QImage& decoded) {
    const QImage source = sample();
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // The decoded picture is RGB32, so each expected value is the source pixel with alpha
            // forced to 255, the half-transparent corner included.
            EXPECT_EQ(decoded.pixel(x, y), source.pixel(x, y) | 0xff000000u) << x << "," << y;
        }
    }
}

TEST(PixelPicture, RoundTripsEveryPixelAndIsDrawnFromTheDataInPlace) {
    const QByteArray encoded = encodePixelPicture(sample());
    // A 16-byte header, then 4 bytes for each of the 5 × 3 pixels: 76 bytes.
    EXPECT_EQ(encoded.size(), 16 + 5 * 3 * 4);
    // QByteArray's data is aligned for any number type.
    const QImage decoded =
        pixelPicture(reinterpret_cast<const uchar*>(encoded.constData()), encoded.size());
    expectSamplePixels(decoded);
    // The picture's bits start right after the header inside the encoded bytes, so nothing was
    // copied.
    EXPECT_EQ(decoded.constBits(), reinterpret_cast<const uchar*>(encoded.constData()) + 16);
}

TEST(PixelPicture, DataOutOfAlignmentIsCopied) {
    const QByteArray encoded = encodePixelPicture(sample());
    // One leading zero byte pushes the encoded data one byte off the array's alignment.
    QByteArray shifted(1, '\0');
    shifted.append(encoded);
    const auto* data = reinterpret_cast<const uchar*>(shifted.constData()) + 1;
    const QImage decoded = pixelPicture(data, encoded.size());
    expectSamplePixels(decoded);
    // A misaligned start must not be drawn from in place, so the bits live elsewhere.
    EXPECT_NE(decoded.constBits(), data + 16);
}

struct Damage {
    std::string name;
    QByteArray (*apply)(QByteArray encoded);
};

// Rewrites the little-endian width at byte 8 and height at byte 12, leaving the pixel bytes
// untouched.
QByteArray withSize(QByteArray encoded, quint32 width, quint32 height) {
    qToLittleEndian<quint32>(width, encoded.data() + 8);
    qToLittleEndian<quint32>(height, encoded.data() + 12);
    return encoded;
}

std::vector<Damage> damages() {
    return {
        {"Empty", [](QByteArray) { return QByteArray(); }},
        {"HeaderCutShort", [](QByteArray e) { return e.left(12); }},
        {"HeaderOnly", [](QByteArray e) { return e.left(16); }},
        {"OtherMagic",
         [](QByteArray e) {
             // Byte 7 lies in the eight bytes ahead of the width, and changing it alone makes the
             // decoder refuse the data.
             e[7] = '2';
             return e;
         }},
        {"LastByteMissing", [](QByteArray e) { return e.chopped(1); }},
        {"OneByteTooMany", [](QByteArray e) { return e + '\0'; }},
        {"NoWidth", [](QByteArray e) { return withSize(e, 0, 3); }},
        {"NoHeight", [](QByteArray e) { return withSize(e, 5, 0); }},
        // Of the size its sides say, but beyond the limit.
        {"SideTooLong",
         [](QByteArray e) {
             // Keeps the 16-byte header and appends exactly width × 1 × 4 bytes, so the length
             // agrees with the sides.
             return withSize(e, lember::kMaxPixelPictureSide + 1, 1).left(16) +
                    QByteArray((lember::kMaxPixelPictureSide + 1) * 4, '\0');
         }},
    };
}

// Lets googletest name a failing case by its damage instead of dumping the struct's bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedPixelPicture : public testing::TestWithParam<Damage> {};

TEST_P(DamagedPixelPicture, IsRefused) {
    const QByteArray damaged = GetParam().apply(encodePixelPicture(sample()));
    EXPECT_TRUE(
        pixelPicture(reinterpret_cast<const uchar*>(damaged.constData()), damaged.size()).isNull());
}

// Each case's test name is the damage's name, so those names must stay plain identifiers.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedPixelPicture, testing::ValuesIn(damages()),
                         [](const auto& info) { return info.param.name; });

TEST(PixelPicture, AMissingResourceIsANullPicture) {
    EXPECT_TRUE(lember::pixelPictureResource(":/pictures/no-such.pixels").isNull());
    // A null pointer with zero length is refused the same way.
    EXPECT_TRUE(pixelPicture(nullptr, 0).isNull());
}

} // namespace
