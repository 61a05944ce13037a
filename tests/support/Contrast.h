#pragma once

// How readable a text is on what lies behind it: the WCAG contrast ratio between two colours,
// from 1 (the same luminance) to 21 (black on white), and the least a text must reach. A text
// reaches 4.5, unless its colour cannot: fuchsia and red get 3.1 and 4.0 against white, and must
// keep nine tenths of the best they can have.

#include <QImage>
#include <QRect>
#include <QRgb>

namespace lember::test {

double relativeLuminance(QRgb colour);
double contrastRatio(QRgb a, QRgb b);
// The contrast of `ink` against white, the best any background allows.
double bestContrast(QRgb ink);
double requiredContrast(QRgb ink);
// The lowest contrast between `ink` and any pixel of `background` inside `area`; 21 for an area
// outside the image.
double worstContrast(const QImage& background, QRect area, QRgb ink);

} // namespace lember::test
