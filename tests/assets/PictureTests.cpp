// Every picture the window shows is in the program's resources, in the format and at the size the
// layout expects, and decodes.

#include "assets/PixelPicture.h"
#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct PictureCase {
    QString path;
    QByteArray format;
    QSize size;
};

void expectPicture(const PictureCase& picture) {
    SCOPED_TRACE(picture.path.toStdString());
    QImageReader reader(picture.path);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), picture.format);
    EXPECT_EQ(reader.size(), picture.size);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), picture.size);
}

TEST(CardPictures, EveryLetterHasAJpegOfItsCardsPictureSize) {
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const lember::LetterCard* card = lember::findCard(letter.number);
        ASSERT_NE(card, nullptr);
        expectPicture(
            {":/pictures/" + QString::fromStdString(lember::pictureFileName(letter.number)), "jpeg",
             QSize(card->pictureSize.width, card->pictureSize.height)});
    }
}

TEST(CardPictures, LetterFortyTwosPictureIsTwoPixelsLargerEachWay) {
    QImageReader reader(":/pictures/card42.jpg");
    EXPECT_EQ(reader.size(), QSize(242, 182));
}

TEST(CardPictures, NoTwoCardsShareAPicture) {
    QList<QByteArray> seen;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        QFile file(":/pictures/" + QString::fromStdString(lember::pictureFileName(letter.number)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(seen.contains(bytes)) << "card " << letter.number;
        seen.append(bytes);
    }
}

// The relative luminance (0 black .. 1 white) of a pixel, as the WCAG defines it.
double luminance(QRgb rgb) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// The cards have no background of their own, so each picture's edge meets the pale sky of the top
// picture around it: a dark or busy edge would show as a pasted rectangle.
TEST(CardPictures, EveryPictureHasALightEdge) {
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const QImage picture(":/pictures/" +
                             QString::fromStdString(lember::pictureFileName(letter.number)));
        ASSERT_FALSE(picture.isNull());
        double darkest = 1;
        for (int x = 0; x < 240; ++x) {
            darkest = std::min(
                {darkest, luminance(picture.pixel(x, 0)), luminance(picture.pixel(x, 179))});
        }
        for (int y = 0; y < 180; ++y) {
            darkest = std::min(
                {darkest, luminance(picture.pixel(0, y)), luminance(picture.pixel(239, y))});
        }
        EXPECT_GT(darkest, 0.75) << "card " << letter.number;
    }
}

TEST(WindowPictures, TopAndBottomAreJpegsOf800By350) {
    expectPicture({":/pictures/top.jpg", "jpeg", QSize(800, 350)});
    expectPicture({":/pictures/bottom.jpg", "jpeg", QSize(800, 350)});
}

// The window draws the scenery from pixels made from these JPEGs at build time: they must be the
// JPEGs' pixels exactly, so that it looks as the pictures were drawn.
TEST(WindowPictures, TopAndBottomComeAsTheirJpegsPixels) {
    for (const QString jpeg : {":/pictures/top.jpg", ":/pictures/bottom.jpg"}) {
        const QImage pixels = lember::pixelPictureResource(lember::pixelTwin(jpeg));
        ASSERT_FALSE(pixels.isNull()) << jpeg.toStdString();
        EXPECT_EQ(pixels, QImage(jpeg).convertToFormat(QImage::Format_RGB32)) << jpeg.toStdString();
    }
}

// Every picture the windows show has a double for dense screens, twice its size each way, that
// decodes: the card pictures, the scenery and the About icon.
TEST(DoubleSizePictures, EveryPictureHasADoubleOfTwiceItsSize) {
    std::vector<std::pair<QString, QByteArray>> pictures; // 1x resource, the double's format
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        pictures.emplace_back(
            ":/pictures/" + QString::fromStdString(lember::pictureFileName(letter.number)), "jpeg");
    }
    for (std::string_view scenery :
         {lember::kTopPicture.resource, lember::kBottomPicture.resource}) {
        pictures.emplace_back(":/pictures/" + QString::fromUtf8(scenery.data(), scenery.size()),
                              "jpeg");
    }
    for (const auto& [path, format] : pictures) {
        const QSize own = QImageReader(path).size();
        ASSERT_TRUE(own.isValid()) << path.toStdString();
        expectPicture({QString::fromStdString(lember::doubleSizeFileName(path.toStdString())),
                       format, own * 2});
    }
    const std::string_view about = lember::kAboutLayout.iconAt2x;
    expectPicture(
        {":/icons/" + QString::fromUtf8(about.data(), about.size()), "png", QSize(240, 240)});
}

// The bits per pixel as the BMP header records them (a 24-bit bitmap is what the About box shows).
int bmpBitsPerPixel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM")) {
        return -1;
    }
    return static_cast<unsigned char>(header[28]) | static_cast<unsigned char>(header[29]) << 8;
}

TEST(Icons, AboutIconIsA24BitBitmapOf120By120) {
    expectPicture({":/icons/about.bmp", "bmp", QSize(120, 120)});
    EXPECT_EQ(bmpBitsPerPixel(":/icons/about.bmp"), 24);
}

TEST(Icons, ApplicationIconIsA32By32PngWithTransparency) {
    expectPicture({":/icons/lember.png", "png", QSize(32, 32)});
    const QImage icon(":/icons/lember.png");
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(icon.depth(), 32);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the icon's corner should be transparent";
}

TEST(Icons, DesktopSizesArePresentWithTransparentCorners) {
    const QString base = QStringLiteral(LEMBER_ASSETS_SOURCE_DIR) + "/icons/hicolor/";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = base + QStringLiteral("%1x%1/apps/org.lember.Lember.png").arg(size);
        expectPicture({path, "png", QSize(size, size)});
        const QImage icon(path);
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size << " pixels: the corner should be clear";
    }
}

// Desktops draw every size the theme lacks from the scalable icon, so it must parse, be square,
// and hold neither text (its font would differ from one desktop to another) nor bitmaps.
TEST(Icons, ScalableIconIsASquareSvgOfShapesOnly) {
    QFile file(QStringLiteral(LEMBER_ASSETS_SOURCE_DIR) +
               "/icons/hicolor/scalable/apps/org.lember.Lember.svg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), u"svg");
    const QStringList box =
        xml.attributes().value(QLatin1String("viewBox")).toString().split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(box.size(), 4);
    EXPECT_EQ(box[2], box[3]);
    int shapes = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        EXPECT_NE(xml.name(), u"text");
        EXPECT_NE(xml.name(), u"image");
        if (xml.name() == u"path" || xml.name() == u"ellipse" || xml.name() == u"circle" ||
            xml.name() == u"rect") {
            ++shapes;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(shapes, 0);
}

} // namespace
