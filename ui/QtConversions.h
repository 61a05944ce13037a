#pragma once

// The layout tables speak in UTF-8 string views, RGB triples and plain rectangles; the toolkit
// wants its own types.

#include "content/LetterCatalogue.h"
#include "content/Looks.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <string_view>

namespace lember {

inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor qtColour(Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

inline QPoint qtPoint(Point p) {
    return {p.x, p.y};
}

inline QSize qtSize(Size s) {
    return {s.width, s.height};
}

inline QRect qtRect(Rect r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace lember
