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

} // namespace picturemaker
