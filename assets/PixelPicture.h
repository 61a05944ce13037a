#pragma once

// Pictures stored as their pixels, ready to draw with no decoding: the scenery the first frame
// shows is compiled into the program this way, so neither an image plugin nor a decoder is on the
// start-up path. The format: the eight bytes "LMBRPIX1", the width and the height as 32-bit
// little-endian numbers, then the rows top to bottom, each pixel a 32-bit little-endian 0xffRRGGBB
// (in memory on this machine the layout of QImage::Format_RGB32).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lember {

// The picture as stored; the image's alpha is dropped.
QByteArray encodePixelPicture(const QImage& image);

// The picture in `data`. When the data is aligned for 32-bit pixels the image is drawn from it in
// place, so the data must outlive the image (a compiled-in resource does); otherwise it is a copy.
// A null image for data that is not one whole picture of at most kMaxPixelPictureSide a side.
QImage pixelPicture(const uchar* data, qsizetype size);

inline constexpr int kMaxPixelPictureSide = 8192;

// Where the pixel picture made from the picture resource `resourcePath` would be: the same path
// with ".pixels" for its suffix.
QString pixelTwin(const QString& resourcePath);

// The pixel picture in an uncompressed Qt resource, drawn from the resource in place; a null image
// when the resource is missing, compressed or not a pixel picture.
QImage pixelPictureResource(const QString& resourcePath);

} // namespace lember
