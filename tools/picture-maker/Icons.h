#pragma once

// The program's icons, all drawn from one SVG: the About box's 120 x 120 bitmap, the window's
// 32 x 32 icon and the hicolor sizes of a Linux desktop.

#include <QString>

namespace picturemaker {

// Writes icons/about.bmp, icons/lember.png and icons/hicolor/<size>/apps/<appId>.png under
// `assetsDir` from icons/hicolor/scalable/apps/<appId>.svg there. False if any file fails.
bool writeIcons(const QString& assetsDir, const QString& appId);

} // namespace picturemaker
