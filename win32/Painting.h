#pragma once

// What both windows draw themselves: bevelled panels, labels without a background of their own,
// pictures clipped to their boxes, and the letter buttons' faces. Places are already scaled.

#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "win32/Dpi.h"
#include "win32/Pictures.h"

#include <functional>
#include <string>
#include <windows.h>

namespace lember::win32 {

// The program's own light look, the colours of the layout tables' palette, so that this window
// looks like the toolkit's one: nothing is painted in the desktop's colours, and a dark or
// high-contrast scheme leaves the dark texts on their pale ground. The themed push buttons draw
// their own faces.
struct WindowColours {
    Rgb face;     // the bands, the drawing's ground, a filled panel
    Rgb light;    // a bevel's lit edges, the client edge's outer lit ones
    Rgb dark;     // a bevel's shaded edges, the client edge's outer shaded ones
    Rgb midlight; // the client edge's inner lit edges
    Rgb shadow;   // the client edge's inner shaded edges
    Rgb text;     // TextColour::WindowText
};

constexpr const PaletteColour& lightPaletteColour(PaletteRole role) {
    for (const PaletteColour& colour : kLightPalette) {
        if (colour.role == role) {
            return colour;
        }
    }
    return kLightPalette.front();
}

inline constexpr WindowColours kWindowColours{
    .face = lightPaletteColour(PaletteRole::Button).enabled,
    .light = lightPaletteColour(PaletteRole::Light).enabled,
    .dark = lightPaletteColour(PaletteRole::Dark).enabled,
    .midlight = lightPaletteColour(PaletteRole::Midlight).enabled,
    .shadow = lightPaletteColour(PaletteRole::Shadow).enabled,
    .text = lightPaletteColour(PaletteRole::WindowText).enabled,
};

// Whether two rectangles share a pixel.
bool overlaps(const RECT& a, const RECT& b);

// Has `draw` paint `area` of `dc` on a buffer first, in the same coordinates, and copies the
// buffer there: what `draw` paints in layers reaches the screen at once, so a repaint does not
// flicker through them. Without memory for a buffer, `draw` paints on `dc` itself.
void drawBuffered(HDC dc, const RECT& area, const std::function<void(HDC)>& draw);

COLORREF colourRef(Rgb colour);
// A table colour; WindowText is the program's own window text colour.
COLORREF textColour(TextColour colour);
// `area` filled with `colour`.
void fillArea(HDC dc, const RECT& area, Rgb colour);

// The panel's frame inside `area`, and its fill when the look asks for one. Returns the area
// inside the frame.
RECT drawPanel(HDC dc, RECT area, const PanelLook& look, Scale scale);

// A single-line text with its top-left corner at `at`, transparent around the glyphs.
void drawLabel(HDC dc, HFONT font, const std::wstring& text, COLORREF colour, POINT at);
// A text wrapped at word boundaries to the width of `box`, from its top-left corner; the last
// line's descenders are drawn even where they reach below the box.
void drawWrappedLabel(HDC dc, HFONT font, const std::wstring& text, COLORREF colour, RECT box);

// The picture drawn from the box's top-left corner pixel for pixel and clipped to the box, or
// stretched (smoothly) to fill the box.
enum class PictureFit { Unscaled, Stretched };
void drawPicture(HDC dc, const Picture& picture, RECT box, PictureFit fit);

// A push button's face as the system draws it (themed where themes are on) in `face`, with
// `caption` centred on it in `colour`. A themed face has see-through corners: the caller draws what
// lies below the button first.
struct ButtonFaceState {
    bool pressed = false;
    bool focused = false; // the focus rectangle shown
};
void drawButtonFace(HDC dc, HTHEME theme, RECT face, ButtonFaceState state, HFONT font,
                    const std::wstring& caption, COLORREF colour);

} // namespace lember::win32
