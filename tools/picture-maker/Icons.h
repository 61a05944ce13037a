#pragma once

// The program's icons: one SVG composed here (an open book with a letter and the letter's card
// drawing), and drawn from it the About box's 120 x 120 bitmap and its 240 x 240 double for dense
// screens, the window's 32 x 32 icon and the
// hicolor sizes of a Linux desktop.

#include <QString>

namespace picturemaker {

// Writes icons/hicolor/scalable/apps/<appId>.svg under `assetsDir` from the drawings in its
// artwork folder, then icons/about.bmp, icons/about@2x.png, icons/lember.png and
// icons/hicolor/<size>/apps/<appId>.png from that SVG. False if any file fails.
bool writeIcons(const QString& assetsDir, const QString& appId);

} // namespace picturemaker
