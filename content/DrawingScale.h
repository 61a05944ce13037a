#pragma once

// The main window is one drawing designed at kMainClientSize. When its client area has another
// size (maximised, fullscreen, resized by hand) the drawing is shown scaled uniformly by
// s = min(width / 784, height / 542) and centred, and bands fill what is left. The layout tables
// stay the one source of every place and size: the window scales them with these functions.

#include "content/Looks.h"

namespace lember {

struct DrawingScale {
    double factor = 1.0;
    Point origin{0, 0}; // the scaled drawing's top-left corner in the client area
    Size size{0, 0};    // the scaled drawing's size
};

// The scale, place and size of a drawing designed at `designed` shown in `clientArea`. At the
// designed size the factor is exactly 1 and the drawing fills the client area.
DrawingScale drawingScaleFor(Size clientArea, Size designed);

// A designed coordinate at `factor`, rounded to the nearest pixel. Every edge is rounded on its
// own, so edges designed to meet still meet.
int scaledCoordinate(int designed, double factor);

// The scaled place of `designed`, given relative to a parent that stands at `parentOrigin` in the
// drawing, relative to the scaled parent. Its edges land where the drawing's scaled edges are.
Rect scaledRect(Rect designed, Point parentOrigin, double factor);

// A designed font's character height at `factor`; never below one pixel.
int scaledFontHeight(int designedPixels, double factor);

} // namespace lember
