#include "win32/DesignedFonts.h"

#include "sound/WideText.h"
#include "win32/ErrorBox.h"

namespace lember::win32 {

namespace {

// Sets the caller's flag and returns 0, which ends the enumeration at the first match.
int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0; // one is enough
}

void addPrivateFont(const std::filesystem::path& file, std::vector<std::filesystem::path>& loaded) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return;
    }
    if (AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) > 0) {
        loaded.push_back(file);
    }
}

} // namespace

bool hasFontFamily(std::wstring_view face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // An empty name, or one leaving no room for the null in lfFaceName, is never asked for; the
    // zeroed array ends any shorter copy.
    if (face.empty() || face.size() >= LF_FACESIZE) {
        return false;
    }
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    WindowDc screen(nullptr);
    EnumFontFamiliesExW(screen.get(), &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

DesignedFonts::DesignedFonts(const std::filesystem::path& fontFolder) {
    for (const FontStandIn& standIn : kFontStandIns) {
        const std::wstring designed = wideText(standIn.family);
        if (hasFontFamily(designed)) {
            faces_[standIn.family] = designed;
            continue;
        }
        const std::wstring face = wideText(standIn.face);
        if (!hasFontFamily(face) && !fontFolder.empty()) {
            for (const std::string_view file : standIn.files) {
                addPrivateFont(fontFolder / wideText(file), loaded_);
            }
        }
        faces_[standIn.family] = hasFontFamily(face) ? face : designed;
    }
}

DesignedFonts::~DesignedFonts() {
    // The fonts are deleted first, while the files they were made from are still loaded.
    fonts_.clear();
    for (const std::filesystem::path& file : loaded_) {
        RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
    }
}

std::wstring DesignedFonts::faceName(std::string_view family) const {
    const auto found = faces_.find(family);
    return found != faces_.end() ? found->second : wideText(family);
}

HFONT DesignedFonts::font(const FontLook& look, Scale scale) {
    // The key holds the scaled height, so two scales that round to the same height share one font.
    const auto key =
        std::make_tuple(look.family, scaledFontHeight(look.pixelHeight, scale.factor), look.bold);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second.get();
    }
    return fonts_.emplace(key, create(look, scale)).first->second.get();
}

UniqueFont DesignedFonts::create(const FontLook& look, Scale scale) const {
    LOGFONTW description{};
    // A negative height asks for the character height, without the internal leading.
    description.lfHeight = -scaledFontHeight(look.pixelHeight, scale.factor);
    description.lfWeight = look.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_TT_PRECIS;
    description.lfQuality = CLEARTYPE_QUALITY;
    const std::wstring face = faceName(look.family);
    // At most LF_FACESIZE - 1 characters go into the zeroed array, so it stays null-terminated; a
    // longer name is cut short.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    UniqueFont created(CreateFontIndirectW(&description));
    if (!created) {
        throwLastError("CreateFontIndirectW");
    }
    return created;
}

} // namespace lember::win32
