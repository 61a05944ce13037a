/*
 * Fits a designed drawing into a client area with one uniform factor and centres it. Coordinates
 * are rounded to pixels edge by edge so shared edges stay shared.
 */
#include "content/DrawingScale.h"

#include <algorithm>
#include <cmath>

namespace lember {

DrawingScale drawingScaleFor(Size clientArea, Size designed) {
    // The exact designed size, or a non-positive designed size, yields the identity scale and no
    // division.
    if (clientArea == designed || designed.width <= 0 || designed.height <= 0) {
        return {1.0, {0, 0}, designed};
    }
    // The smaller ratio makes the drawing fit both ways. For example, a 1568 x 900 client for 784
    // x 542 gives min(2.0, 1.66...) and centres horizontally.
    const double factor =
        std::max(0.0, std::min(static_cast<double>(clientArea.width) / designed.width,
                               static_cast<double>(clientArea.height) / designed.height));
    const Size size{scaledCoordinate(designed.width, factor),
                    scaledCoordinate(designed.height, factor)};
    return {
        factor, {(clientArea.width - size.width) / 2, (clientArea.height - size.height) / 2}, size};
}

int scaledCoordinate(int designed, double factor) {
    return static_cast<int>(std::lround(designed * factor));
}

// Rounds absolute edges, then subtracts the parent's rounded origin, so neighbouring rectangles
// sharing an edge get the same pixel.
Rect scaledRect(Rect designed, Point parentOrigin, double factor) {
    const int left = parentOrigin.x + designed.x;
    const int top = parentOrigin.y + designed.y;
    const int scaledLeft = scaledCoordinate(left, factor);
    const int scaledTop = scaledCoordinate(top, factor);
    return {scaledLeft - scaledCoordinate(parentOrigin.x, factor),
            scaledTop - scaledCoordinate(parentOrigin.y, factor),
            scaledCoordinate(left + designed.width, factor) - scaledLeft,
            scaledCoordinate(top + designed.height, factor) - scaledTop};
}

int scaledFontHeight(int designedPixels, double factor) {
    return std::max(1, scaledCoordinate(designedPixels, factor));
}

} // namespace lember
