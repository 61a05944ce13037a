/*
 * Builds the program's light palette from the kLightPalette table. Each entry's role is translated
 * to Qt's role. Its enabled colour is set for the active and inactive groups and its disabled
 * colour for the disabled group, both with the entry's alpha.
 */
#include "ui/LightPalette.h"

#include "content/WindowLayout.h"
#include "ui/QtConversions.h"

namespace lember {

namespace {

// Maps the program's own role enumeration onto Qt's case by case, so the table's order need not
// match Qt's enumeration values.
QPalette::ColorRole qtRole(PaletteRole role) {
    switch (role) {
    case PaletteRole::WindowText:
        return QPalette::WindowText;
    case PaletteRole::Button:
        return QPalette::Button;
    case PaletteRole::Light:
        return QPalette::Light;
    case PaletteRole::Midlight:
        return QPalette::Midlight;
    case PaletteRole::Dark:
        return QPalette::Dark;
    case PaletteRole::Mid:
        return QPalette::Mid;
    case PaletteRole::Text:
        return QPalette::Text;
    case PaletteRole::BrightText:
        return QPalette::BrightText;
    case PaletteRole::ButtonText:
        return QPalette::ButtonText;
    case PaletteRole::Base:
        return QPalette::Base;
    case PaletteRole::Window:
        return QPalette::Window;
    case PaletteRole::Shadow:
        return QPalette::Shadow;
    case PaletteRole::Highlight:
        return QPalette::Highlight;
    case PaletteRole::HighlightedText:
        return QPalette::HighlightedText;
    case PaletteRole::Link:
        return QPalette::Link;
    case PaletteRole::LinkVisited:
        return QPalette::LinkVisited;
    case PaletteRole::AlternateBase:
        return QPalette::AlternateBase;
    case PaletteRole::ToolTipBase:
        return QPalette::ToolTipBase;
    case PaletteRole::ToolTipText:
        return QPalette::ToolTipText;
    case PaletteRole::PlaceholderText:
        return QPalette::PlaceholderText;
    }
    // Reached only for a value outside the listed enumerators.
    return QPalette::NoRole;
}

// Adds alpha to the plain conversion: alpha 128 on an opaque colour gives a half-transparent one,
// while 255 leaves it opaque.
QColor qtColour(Rgb rgb, std::uint8_t alpha) {
    QColor colour = qtColour(rgb);
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

QPalette lightPalette() {
    QPalette palette;
    for (const PaletteColour& colour : kLightPalette) {
        const QPalette::ColorRole role = qtRole(colour.role);
        // Active and Inactive get the same colour, so a window keeps its look when it loses focus.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, role, qtColour(colour.enabled, colour.alpha));
        }
        palette.setColor(QPalette::Disabled, role, qtColour(colour.disabled, colour.alpha));
    }
    return palette;
}

} // namespace lember
