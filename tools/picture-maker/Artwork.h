#pragma once

// Turning one piece of artwork (an emoji of the Noto artwork, or an SVG drawing of our own) into a
// transparent image of a given size, so that both kinds look alike on the cards.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

namespace picturemaker {

// The Noto emoji artwork as vectors, read from the folder of the npm package @iconify-json/noto:
// its chars.json maps code points to icon names, its icons.json holds each icon's SVG elements.
class EmojiArtwork {
public:
    // Reads the package in `folder`. On failure isValid() is false and error() says why.
    explicit EmojiArtwork(const QString& folder);

    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // The package's version, from its package.json.
    const QString& version() const { return version_; }

    // The emoji sequence as a standalone SVG document; empty if the package has no such emoji.
    // A trailing variation selector (U+FE0F, "draw as emoji") is ignored.
    QByteArray svg(const QString& sequence) const;

private:
    QString error_;
    QString version_;
    QHash<QString, QString> names_;   // "1f413" -> "rooster"
    QHash<QString, QString> bodies_;  // "rooster" -> the SVG elements
    QHash<QString, QSize> viewBoxes_; // icons whose size differs from the set's
    QSize defaultViewBox_;
};

// The SVG drawing (a file, or a document in memory), cropped to its visible pixels and scaled to
// fit inside `box` with its aspect kept. Null if it cannot be read.
QImage renderSvg(const QString& path, QSize box);
QImage renderSvgDocument(const QByteArray& document, QSize box);

// The SVG drawing rendered to exactly `size`, for icons whose canvas is the whole image.
QImage renderSvgCanvas(const QString& path, QSize size);

// The image with straight (not premultiplied) alpha, divided out in exact integer arithmetic.
// Qt's own conversion, which QImage::save runs before writing a PNG, divides with the processor's
// approximate reciprocal instruction, whose last bit differs from one processor model to another:
// the same drawing then gives PNG files that differ by one in a few edge pixels. Saving the result
// of this function gives the same bytes on every machine.
QImage withStraightAlpha(const QImage& image);

} // namespace picturemaker
