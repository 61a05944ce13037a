#pragma once

// The main window's fonts at the window's scale, re-created at the scaled height (a text is never
// a stretched bitmap). Controls of one designed font share one font. The fonts of the previous
// scale are kept as well, so going back and forth between two sizes (fullscreen and back) makes
// no font again; older ones are let go, so resizing by hand through many sizes does not pile
// them up. A font stays alive at least until the next scale after its own is asked for, so a
// control can be given its new font before its old one goes.

#include "win32/DesignedFonts.h"
#include "win32/Dpi.h"

#include <array>
#include <map>
#include <string_view>
#include <tuple>

namespace lember::win32 {

class ScaledFonts {
public:
    explicit ScaledFonts(DesignedFonts& fonts) : fonts_(fonts) {}

    HFONT font(const FontLook& look, Scale scale);

private:
    struct Generation {
        double factor = 0.0;
        std::map<std::tuple<std::string_view, int, bool>, UniqueFont> fonts;
    };

    DesignedFonts& fonts_;
    std::array<Generation, 2> generations_; // the current scale's first
};

} // namespace lember::win32
