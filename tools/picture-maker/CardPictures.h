#pragma once

// The 60 card pictures. Each shows its card's example word: an emoji of Noto Color Emoji where one
// fits, otherwise a drawing of our own in the same flat style, on a soft page that continues the
// sky of the top picture behind it.

#include "content/LetterCatalogue.h"

#include <QImage>
#include <QString>

namespace picturemaker {

// The picture of letter n, matched to the part of `topPicture` it covers on the window. Drawings
// are read from `artworkDir`. Null if the letter's artwork is missing.
QImage cardPicture(lember::LetterNumber n, const QImage& topPicture, const QString& artworkDir);

// What the letter's picture shows, in English.
QString shows(lember::LetterNumber n);

// Where the letter's artwork comes from, for the pictures' README: the emoji's code points or the
// drawing's file name.
QString artworkSource(lember::LetterNumber n);

} // namespace picturemaker
