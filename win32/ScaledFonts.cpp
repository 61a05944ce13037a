/*
 * Hands out one font per designed family, pixel height and weight at each scale, creating it
 * through DesignedFonts the first time and keeping it in that scale's generation.
 */
#include "win32/ScaledFonts.h"

#include <tuple>

namespace lember::win32 {

HFONT ScaledFonts::font(const FontLook& look, Scale scale) {
    Generation& fonts = generations_.get(scale.factor, [] { return Generation{}; });
    const auto key = std::make_tuple(look.family, look.pixelHeight, look.bold);
    if (const auto found = fonts.find(key); found != fonts.end()) {
        return found->second.get();
    }
    return fonts.emplace(key, fonts_.create(look, scale)).first->second.get();
}

} // namespace lember::win32
