#pragma once

// Turning one piece of artwork (an emoji of Noto Color Emoji, or an SVG drawing of our own) into a
// transparent image of a given size, so that both kinds look alike on the cards.

#include <QImage>
#include <QSize>
#include <QString>

namespace picturemaker {

// The emoji sequence drawn by Noto Color Emoji, cropped to its visible pixels and scaled to fit
// inside `box` with its aspect kept. Null if the font draws nothing.
QImage renderEmoji(const QString& sequence, QSize box);

// The SVG drawing, cropped to its visible pixels and scaled to fit inside `box`. Null if the file
// cannot be read.
QImage renderSvg(const QString& path, QSize box);

// The SVG drawing rendered to exactly `size`, for icons whose canvas is the whole image.
QImage renderSvgCanvas(const QString& path, QSize size);

// The image with straight (not premultiplied) alpha, divided out in exact integer arithmetic.
// Qt's own conversion, which QImage::save runs before writing a PNG, divides with the processor's
// approximate reciprocal instruction, whose last bit differs from one processor model to another:
// the same drawing then gives PNG files that differ by one in a few edge pixels. Saving the result
// of this function gives the same bytes on every machine.
QImage withStraightAlpha(const QImage& image);

} // namespace picturemaker
