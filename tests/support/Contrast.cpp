/*
 * Computes WCAG contrast from sRGB colours. Each channel is made linear and weighted into a
 * relative luminance, and two luminances give (lighter + 0.05) / (darker + 0.05). worstContrast
 * scans every pixel of the area clipped to the image and keeps the lowest ratio.
 */
#include "tests/support/Contrast.h"

#include <algorithm>
#include <cmath>

namespace lember::test {

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    // This is the sRGB transfer curve: low values lie on its straight part. For example, channel
    // 255 gives c = 1 and a linear value of 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

double relativeLuminance(QRgb colour) {
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double contrastRatio(QRgb a, QRgb b) {
    return ratio(relativeLuminance(a), relativeLuminance(b));
}

double bestContrast(QRgb ink) {
    return ratio(relativeLuminance(ink), 1.0);
}

double requiredContrast(QRgb ink) {
    // For black ink the luminance is 0, so the best contrast is 1.05 / 0.05 = 21, and the required
    // value is min(4.5, 18.9) = 4.5.
    return std::min(4.5, 0.9 * bestContrast(ink));
}

double worstContrast(const QImage& background, QRect area, QRgb ink) {
    const QRect inside = area & background.rect();
    const double inkLuminance = relativeLuminance(ink);
    // 21 is the highest ratio two luminances in 0..1 can give. An empty intersection skips both
    // loops and returns it unchanged.
    double worst = 21;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            worst = std::min(worst, ratio(inkLuminance, relativeLuminance(background.pixel(x, y))));
        }
    }
    return worst;
}

} // namespace lember::test
