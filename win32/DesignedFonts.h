#pragma once

// The fonts the layout tables name ("Times New Roman", "Tahoma", "MS Sans Serif"), as GDI fonts.
// A family the system has is used as it is. For one it lacks, the program's own metric-compatible
// font files (content/FontStandIns.h) are loaded from its fonts folder for this process alone.
// With neither the family nor the file, GDI's font mapper picks its nearest font: texts still
// show, in another face.

#include "content/FontStandIns.h"
#include "content/Looks.h"
#include "win32/Dpi.h"
#include "win32/Handles.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace lember::win32 {

// True when GDI lists a family of that name, the process's private fonts included.
bool hasFontFamily(std::wstring_view face);

class DesignedFonts {
public:
    // Loads the stand-ins the system needs from fontFolder; missing or unreadable files are
    // skipped.
    explicit DesignedFonts(const std::filesystem::path& fontFolder);
    ~DesignedFonts();
    DesignedFonts(const DesignedFonts&) = delete;
    DesignedFonts& operator=(const DesignedFonts&) = delete;

    // The face name GDI is asked for when a table names `family`.
    std::wstring faceName(std::string_view family) const;
    // The font of `look` at `scale`, made once and kept for the program's run.
    HFONT font(const FontLook& look, Scale scale);
    // The font of `look` at `scale`, made anew for a caller that keeps it.
    UniqueFont create(const FontLook& look, Scale scale) const;

    // The font files this process loaded for itself.
    const std::vector<std::filesystem::path>& loadedFiles() const { return loaded_; }

private:
    std::vector<std::filesystem::path> loaded_;
    std::map<std::string_view, std::wstring> faces_;
    std::map<std::tuple<std::string_view, int, bool>, UniqueFont> fonts_; // by scaled height
};

} // namespace lember::win32
