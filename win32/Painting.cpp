#include "win32/Painting.h"

#include "win32/Handles.h"

#include <vssym32.h>

namespace lember::win32 {

namespace {

// One bevel of `width` pixels: light on the top and left edges, dark on the bottom and right
// for a raised one, the other way round for a lowered one.
void drawBevel(HDC dc, RECT& area, Bevel bevel, int width) {
    if (bevel == Bevel::None || width <= 0) {
        return;
    }
    const HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    const HBRUSH dark = GetSysColorBrush(COLOR_BTNSHADOW);
    const HBRUSH topLeft = bevel == Bevel::Raised ? light : dark;
    const HBRUSH bottomRight = bevel == Bevel::Raised ? dark : light;
    for (int i = 0; i < width && area.right - area.left > 1 && area.bottom - area.top > 1; ++i) {
        const RECT top{area.left, area.top, area.right - 1, area.top + 1};
        const RECT left{area.left, area.top, area.left + 1, area.bottom - 1};
        const RECT bottom{area.left, area.bottom - 1, area.right, area.bottom};
        const RECT right{area.right - 1, area.top, area.right, area.bottom};
        FillRect(dc, &top, topLeft);
        FillRect(dc, &left, topLeft);
        FillRect(dc, &bottom, bottomRight);
        FillRect(dc, &right, bottomRight);
        InflateRect(&area, -1, -1);
    }
}

} // namespace

COLORREF colourRef(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

COLORREF textColour(TextColour colour) {
    return colour == TextColour::WindowText ? GetSysColor(COLOR_WINDOWTEXT)
                                            : colourRef(colourValue(colour));
}

RECT drawPanel(HDC dc, RECT area, const PanelLook& look, Scale scale) {
    if (look.filled) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (look.clientEdge) {
        DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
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
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}

void drawPicture(HDC dc, const Picture& picture, RECT box, PictureFit fit) {
    if (!picture.bitmap) {
        return;
    }
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source) {
        return;
    }
    SelectedObject selected(source.get(), picture.bitmap.get());
    SavedDcState state(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    const int width = fit == PictureFit::Stretched ? box.right - box.left : picture.width;
    const int height = fit == PictureFit::Stretched ? box.bottom - box.top : picture.height;
    if (width == picture.width && height == picture.height) {
        BitBlt(dc, box.left, box.top, width, height, source.get(), 0, 0, SRCCOPY);
        return;
    }
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, box.left, box.top, width, height, source.get(), 0, 0, picture.width,
               picture.height, SRCCOPY);
}

void drawButtonFace(HDC dc, HTHEME theme, const DRAWITEMSTRUCT& item, HFONT font,
                    const std::wstring& caption, COLORREF colour) {
    RECT face = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    if (theme != nullptr) {
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
        // A themed face with rounded corners leaves them to what lies below the button: the
        // parent draws that part of itself (see WM_PRINTCLIENT), else they would keep whatever
        // was on the screen there before, such as the window at another scale.
        if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state)) {
            RECT below = item.rcItem;
            DrawThemeParentBackground(item.hwndItem, dc, &below);
        }
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &face, nullptr);
    } else {
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    }
    RECT text = item.rcItem;
    if (pressed && theme == nullptr) {
        OffsetRect(&text, 1, 1);
    }
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : colour);
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

} // namespace lember::win32
