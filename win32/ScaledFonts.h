#pragma once

// The main window's fonts at the window's scale, re-created at the scaled height (a text is never
// a stretched bitmap). Controls of one designed font share one font. The fonts of the current and
// the previous scale are kept (content/CurrentAndPrevious.h), so a control can be given its new
// font before its old one goes.

#include "content/CurrentAndPrevious.h"
#include "win32/DesignedFonts.h"
#include "win32/Dpi.h"

#include <map>
#include <string_view>
#include <tuple>

namespace lember::win32 {

class ScaledFonts {
public:
    explicit ScaledFonts(DesignedFonts& fonts) : fonts_(fonts) {}

    HFONT font(const FontLook& look, Scale scale);

private:
    // A scale's fonts by designed family, height and weight.
    using Generation = std::map<std::tuple<std::string_view, int, bool>, UniqueFont>;

    DesignedFonts& fonts_;
    CurrentAndPrevious<double, Generation> generations_; // by scale factor
};

} // namespace lember::win32
