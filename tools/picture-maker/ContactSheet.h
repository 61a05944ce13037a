#pragma once

// A review sheet of all 60 cards as the window shows them: picture, word and letter over the top
// picture, ten cards a row in letter order.

#include <QImage>
#include <vector>

namespace picturemaker {

// `pictures[n - 1]` is the picture of letter n.
QImage contactSheet(const QImage& topPicture, const std::vector<QImage>& pictures);

// One card at its full size, as the window draws it.
QImage renderCard(int letter, const QImage& topPicture, const QImage& picture);

} // namespace picturemaker
