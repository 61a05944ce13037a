#pragma once

// The 60 card pictures. Each shows its card's example word: a Noto emoji where one fits, otherwise
// a drawing of our own in the same flat style, on a soft page that continues the sky of the top
// picture behind it.

#include "content/LetterCatalogue.h"
#include "tools/picture-maker/Artwork.h"

#include <QImage>
#include <QString>

namespace picturemaker {

// The picture of letter n at `scale` times its size, matched to the part of `topPicture` (drawn at
// the same scale) it covers on the window. Emoji come from `emoji`, drawings are read from
// `artworkDir`. Null if the letter's artwork is missing.
QImage cardPicture(lember::LetterNumber n, const QImage& topPicture, const EmojiArtwork& emoji,
                   const QString& artworkDir, int scale = 1);

// What the letter's picture shows, in English.
QString shows(lember::LetterNumber n);

// Where the letter's artwork comes from, for the pictures' README: the emoji's code points or the
// drawing's file name.
QString artworkSource(lember::LetterNumber n);

} // namespace picturemaker
