#pragma once

// What both windows draw themselves: bevelled panels, labels without a background of their own,
// pictures clipped to their boxes, and the letter buttons' faces. Places are already scaled.

#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "win32/Dpi.h"
#include "win32/Pictures.h"

#include <string>
#include <windows.h>

namespace lember::win32 {

COLORREF colourRef(Rgb colour);
// A table colour; WindowText is the desktop's window text colour.
COLORREF textColour(TextColour colour);

// The panel's frame inside `area`, and its fill when the look asks for one. Returns the area
// inside the frame.
RECT drawPanel(HDC dc, RECT area, const PanelLook& look, Scale scale);

// A single-line text with its top-left corner at `at`, transparent around the glyphs.
void drawLabel(HDC dc, HFONT font, const std::wstring& text, COLORREF colour, POINT at);
// A text wrapped at word boundaries inside `box`, clipped to it.
void drawWrappedLabel(HDC dc, HFONT font, const std::wstring& text, COLORREF colour, RECT box);

// The picture drawn from the box's top-left corner pixel for pixel and clipped to the box, or
// stretched (smoothly) to fill the box.
enum class PictureFit { Unscaled, Stretched };
void drawPicture(HDC dc, const Picture& picture, RECT box, PictureFit fit);

// A push button's face as the system draws it (themed where themes are on), with `caption`
// centred on it in `colour`. Where the themed face lets the parent show through, the parent is
// asked to draw itself there (WM_PRINTCLIENT).
void drawButtonFace(HDC dc, HTHEME theme, const DRAWITEMSTRUCT& item, HFONT font,
                    const std::wstring& caption, COLORREF colour);

} // namespace lember::win32
