#include "win32/Painting.h"

#include "win32/Handles.h"

#include <vssym32.h>

namespace lember::win32 {

namespace {

// `width` rings of one pixel inside `area`, `topLeft` on the top and left edges and
// `bottomRight` on the bottom and right ones; `area` shrinks by them.
void drawRings(HDC dc, RECT& area, Rgb topLeft, Rgb bottomRight, int width) {
    for (int i = 0; i < width && area.right - area.left > 1 && area.bottom - area.top > 1; ++i) {
        fillArea(dc, {area.left, area.top, area.right - 1, area.top + 1}, topLeft);
        fillArea(dc, {area.left, area.top, area.left + 1, area.bottom - 1}, topLeft);
        fillArea(dc, {area.left, area.bottom - 1, area.right, area.bottom}, bottomRight);
        fillArea(dc, {area.right - 1, area.top, area.right, area.bottom}, bottomRight);
        InflateRect(&area, -1, -1);
    }
}

// One bevel of `width` pixels: light on the top and left edges, dark on the bottom and right
// for a raised one, the other way round for a lowered one.
void drawBevel(HDC dc, RECT& area, Bevel bevel, int width) {
    if (bevel == Bevel::None || width <= 0) {
        return;
    }
    const Rgb light = kWindowColours.light;
    const Rgb dark = kWindowColours.dark;
    drawRings(dc, area, bevel == Bevel::Raised ? light : dark,
              bevel == Bevel::Raised ? dark : light, width);
}

// The sunken client edge, one pixel per ring: the outer ring dark above and left and light
// below and right, the inner one the shadow above and left and the midlight below and right.
void drawClientEdge(HDC dc, RECT& area) {
    drawRings(dc, area, kWindowColours.dark, kWindowColours.light, 1);
    drawRings(dc, area, kWindowColours.shadow, kWindowColours.midlight, 1);
}

} // namespace

bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void drawBuffered(HDC dc, const RECT& area, const std::function<void(HDC)>& draw) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    UniqueMemoryDc buffer(CreateCompatibleDC(dc));
    UniqueBitmap pixels(buffer ? CreateCompatibleBitmap(dc, width, height) : nullptr);
    if (!pixels) {
        draw(dc);
        return;
    }
    SelectedObject selected(buffer.get(), pixels.get());
    SetViewportOrgEx(buffer.get(), -area.left, -area.top, nullptr);
    draw(buffer.get());
    BitBlt(dc, area.left, area.top, width, height, buffer.get(), area.left, area.top, SRCCOPY);
}

COLORREF colourRef(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

COLORREF textColour(TextColour colour) {
    return colourRef(colour == TextColour::WindowText ? kWindowColours.text : colourValue(colour));
}

void fillArea(HDC dc, const RECT& area, Rgb colour) {
    // The DC's own brush takes the colour: no brush is made for it.
    SetDCBrushColor(dc, colourRef(colour));
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

RECT drawPanel(HDC dc, RECT area, const PanelLook& look, Scale scale) {
    if (look.filled) {
        fillArea(dc, area, kWindowColours.face);
    }
    if (look.clientEdge) {
        drawClientEdge(dc, area);
    }
    drawBevel(dc, area, look.outer, scale.px(look.bevelWidth));
    const int border = scale.px(look.borderWidth);
    InflateRect(&area, -border, -border);
    drawBevel(dc, area, look.inner, scale.px(look.bevelWidth));
    return area;
}

void drawLabel(HDC dc, HFONT font, const std::wstring& text, COLORREF colour, POINT at) {
    if (text.empty()) {
        return;
    }
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
}

void drawWrappedLabel(HDC dc, HFONT font, const std::wstring& text, COLORREF colour, RECT box) {
    if (text.empty()) {
        return;
    }
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // The box sets where the lines break, not where they end: the last line's descenders may
    // reach below it (two lines of a 12 px font need 28 px, the designed box is 26).
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
}

void drawPicture(HDC dc, const Picture& picture, RECT box, PictureFit fit) {
    if (!picture) {
        return;
    }
    SavedDcState state(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    const int width = fit == PictureFit::Stretched ? box.right - box.left : picture.width;
    const int height = fit == PictureFit::Stretched ? box.bottom - box.top : picture.height;
    copyPicture(dc, picture, {box.left, box.top, box.left + width, box.top + height});
}

void drawButtonFace(HDC dc, HTHEME theme, RECT face, ButtonFaceState state, HFONT font,
                    const std::wstring& caption, COLORREF colour) {
    RECT text = face;
    if (theme != nullptr) {
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state.pressed ? PBS_PRESSED : PBS_NORMAL,
                            &face, nullptr);
    } else {
        DrawFrameControl(dc, &face, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (state.pressed ? DFCS_PUSHED : 0));
        if (state.pressed) {
            OffsetRect(&text, 1, 1);
        }
    }
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (state.focused) {
        RECT focus = face;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

} // namespace lember::win32
