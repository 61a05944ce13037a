// Makes every picture of the program: the 60 card pictures and the top and bottom pictures, each
// at its own size and at twice that size for dense screens, the icons and the contact sheet for
// review, with a README naming each picture's artwork.
//
//   picture-maker <repository root> <folder of the npm package @iconify-json/noto>

#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "tools/picture-maker/Artwork.h"
#include "tools/picture-maker/CardPictures.h"
#include "tools/picture-maker/ContactSheet.h"
#include "tools/picture-maker/Icons.h"
#include "tools/picture-maker/Scenery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

// JPEG quality at 1x, and at 2x, where each of the compression's 8 x 8 blocks covers a quarter of
// the screen area: 85 there makes the double-size pictures an eighth smaller than 90 would.
constexpr int kJpegQuality = 90;
constexpr int kJpegQualityAt2x = 85;

// Saves in the format the file's name gives (the window's layout names the top and bottom
// pictures, so their format is chosen there); JPEGs at the quality of their scale, other formats
// as Qt writes them by default.
bool savePicture(const QImage& image, const QString& path, int scale) {
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    const bool jpeg = format == "jpg" || format == "jpeg";
    const int quality = !jpeg ? -1 : scale == 1 ? kJpegQuality : kJpegQualityAt2x;
    return !image.isNull() && image.save(path, format.constData(), quality);
}

QString qtName(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The file name of a picture at `scale` (1 or 2).
QString scaledName(const std::string& name, int scale) {
    return QString::fromStdString(scale == 1 ? name : lember::doubleSizeFileName(name));
}

// The card's example word. Cards 2 and 53 assemble theirs from single letters.
QString exampleWord(const lember::LetterEntry& letter) {
    switch (letter.number) {
    case 2:
        return QStringLiteral("сэ");
    case 53:
        return QStringLiteral("пыл");
    default:
        return QString::fromUtf8(letter.wordText.data(), qsizetype(letter.wordText.size()));
    }
}

bool writeReadme(const QString& path, const QString& emojiVersion) {
    const QString top = qtName(lember::kTopPicture.resource);
    const QString bottom = qtName(lember::kBottomPicture.resource);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "# Pictures\n\n"
           "Made by `tools/make-pictures.sh`; do not edit by hand. Every picture is also made at "
           "twice its size for dense screens, named with `@2x` before its suffix (`card01@2x.jpg`, "
           "`"
        << QString::fromStdString(lember::doubleSizeFileName(lember::kTopPicture.resource))
        << "`).\n\n"
           "- Emoji artwork: Noto Emoji, Copyright 2013-2017 Google Inc., as vectors from the npm "
           "package `@iconify-json/noto` version "
        << emojiVersion
        << ", licensed under the Apache License 2.0. The emoji are drawn from their vectors, "
           "cropped and scaled; nothing else is changed.\n"
           "- Drawings (`assets/artwork/*.svg`), the top and bottom pictures and the page behind "
           "each card's artwork: the program's own, under the program's licence.\n\n"
           "| Card | Word | Shows | Artwork |\n|---|---|---|---|\n";
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        out << "| " << QString::fromStdString(lember::pictureFileName(letter.number)) << " | "
            << exampleWord(letter) << " | " << picturemaker::shows(letter.number) << " | "
            << picturemaker::artworkSource(letter.number) << " |\n";
    }
    out << "| " << top << " | | sky, sun, clouds, a village on a hill | the program's own |\n"
        << "| " << bottom << " | | meadow with flowers | the program's own |\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-maker <repository root> <emoji package folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString assets = root + "/assets";
    const QString pictures = assets + "/pictures/";
    QDir().mkpath(pictures);
    QDir().mkpath(root + "/docs");

    const picturemaker::EmojiArtwork emoji(QString::fromLocal8Bit(argv[2]));
    if (!emoji.isValid()) {
        std::fprintf(stderr, "emoji artwork: %s\n", qPrintable(emoji.error()));
        return 1;
    }

    bool ok = true;
    QImage topAt1x;
    std::vector<QImage> cardsAt1x;
    for (int scale : {1, 2}) {
        const QImage top = picturemaker::topPicture(scale);
        const std::string topName(lember::kTopPicture.resource);
        const std::string bottomName(lember::kBottomPicture.resource);
        ok = savePicture(top, pictures + scaledName(topName, scale), scale) && ok;
        ok = savePicture(picturemaker::bottomPicture(scale),
                         pictures + scaledName(bottomName, scale), scale) &&
             ok;
        for (const lember::LetterEntry& letter : lember::allLetters()) {
            const QImage picture =
                picturemaker::cardPicture(letter.number, top, emoji, assets + "/artwork", scale);
            const QString name = scaledName(lember::pictureFileName(letter.number), scale);
            if (!savePicture(picture, pictures + name, scale)) {
                std::fprintf(stderr, "%s: no picture\n", qPrintable(name));
                ok = false;
            }
            if (scale == 1) {
                cardsAt1x.push_back(picture);
            }
        }
        if (scale == 1) {
            topAt1x = top;
        }
    }
    ok = writeReadme(pictures + "README.md", emoji.version()) && ok;
    ok = picturemaker::writeIcons(assets, QStringLiteral("org.lember.Lember")) && ok;
    ok =
        picturemaker::contactSheet(topAt1x, cardsAt1x).save(root + "/docs/contact-sheet.png") && ok;
    return ok ? 0 : 1;
}
