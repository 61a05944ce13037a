#include "win32/ScaledFonts.h"

#include <utility>

namespace lember::win32 {

HFONT ScaledFonts::font(const FontLook& look, Scale scale) {
    if (generations_[0].factor != scale.factor) {
        std::swap(generations_[0], generations_[1]);
        if (generations_[0].factor != scale.factor) {
            generations_[0] = {scale.factor, {}};
        }
    }
    auto& fonts = generations_[0].fonts;
    const auto key = std::make_tuple(look.family, look.pixelHeight, look.bold);
    if (const auto found = fonts.find(key); found != fonts.end()) {
        return found->second.get();
    }
    return fonts.emplace(key, fonts_.create(look, scale)).first->second.get();
}

} // namespace lember::win32
