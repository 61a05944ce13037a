// Makes every picture of the program: the 60 card pictures, the top and bottom pictures, the icons
// and the contact sheet for review, with a README naming each picture's artwork.
//
//   picture-maker <repository root> <Noto Color Emoji package version>

#include "content/LetterCatalogue.h"
#include "tools/picture-maker/CardPictures.h"
#include "tools/picture-maker/ContactSheet.h"
#include "tools/picture-maker/Icons.h"
#include "tools/picture-maker/Scenery.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

constexpr int kJpegQuality = 90;

bool saveJpeg(const QImage& image, const QString& path) {
    return image.save(path, "JPG", kJpegQuality);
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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "# Pictures\n\n"
           "Made by `tools/make-pictures.sh`; do not edit by hand.\n\n"
           "- Emoji artwork: Noto Color Emoji, Debian package `fonts-noto-color-emoji` version "
        << emojiVersion
        << ". The artwork is Copyright 2013-2017 Google Inc. and licensed under the Apache "
           "License 2.0; the font that carries it is under the SIL Open Font License 1.1. The "
           "emoji are drawn from the font, cropped and scaled; nothing else is changed.\n"
           "- Drawings (`assets/artwork/*.svg`), the top and bottom pictures and the page behind "
           "each card's artwork: the program's own, under the program's licence.\n\n"
           "| Card | Word | Shows | Artwork |\n|---|---|---|---|\n";
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        out << "| " << QString::fromStdString(lember::pictureFileName(letter.number)) << " | "
            << exampleWord(letter) << " | " << picturemaker::shows(letter.number) << " | "
            << picturemaker::artworkSource(letter.number) << " |\n";
    }
    out << "| top.jpg | | sky, sun, clouds, a village on a hill | the program's own |\n"
           "| bottom.jpg | | meadow with flowers | the program's own |\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-maker <repository root> <emoji font version>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString emojiVersion = QString::fromLocal8Bit(argv[2]);
    const QString assets = root + "/assets";
    QDir().mkpath(assets + "/pictures");
    QDir().mkpath(root + "/docs");

    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji"))) {
        std::fprintf(stderr, "Noto Color Emoji is not installed (fonts-noto-color-emoji)\n");
        return 1;
    }

    bool ok = true;
    const QImage top = picturemaker::topPicture();
    ok = saveJpeg(top, assets + "/pictures/top.jpg") && ok;
    ok = saveJpeg(picturemaker::bottomPicture(), assets + "/pictures/bottom.jpg") && ok;

    std::vector<QImage> pictures;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const QImage picture = picturemaker::cardPicture(letter.number, top, assets + "/artwork");
        const QString name = QString::fromStdString(lember::pictureFileName(letter.number));
        if (picture.isNull() || !saveJpeg(picture, assets + "/pictures/" + name)) {
            std::fprintf(stderr, "card %d: no picture\n", letter.number);
            ok = false;
        }
        pictures.push_back(picture);
    }
    ok = writeReadme(assets + "/pictures/README.md", emojiVersion) && ok;
    ok = picturemaker::writeIcons(assets, QStringLiteral("org.lember.Lember")) && ok;
    ok = picturemaker::contactSheet(top, pictures).save(root + "/docs/contact-sheet.png") && ok;
    return ok ? 0 : 1;
}
