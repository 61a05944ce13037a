#pragma once

// The two background pictures of the main window: a pale sky over soft hills at the top (the
// title, the score and the cards' texts stand on it) and a meadow at the bottom (behind the letter
// buttons).

#include <QImage>

namespace picturemaker {

inline constexpr int kSceneryWidth = 800;
inline constexpr int kSceneryHeight = 350;

// The top picture's row 0 lies one pixel above the window's client area.
inline constexpr int kTopPictureWindowY = -1;

// The pictures at `scale` times their size (800 x 350): the same drawing with `scale` times the
// detail, for dense screens.
QImage topPicture(int scale = 1);
QImage bottomPicture(int scale = 1);

} // namespace picturemaker
