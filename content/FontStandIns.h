#pragma once

// The fonts the program ships in place of the families the windows were designed with. Each is
// metric-compatible with the family it stands for, so every text keeps its designed size on a
// machine that lacks the designed family. Both window layers read this one table: the Qt windows
// map each designed name onto its stand-in, the Win32 windows load a stand-in's files only when
// the system lacks the designed family.

#include "content/Looks.h"

#include <array>
#include <string_view>

namespace lember {

// The families the stand-in files hold.
inline constexpr char kSerifFontFamily[] = "Liberation Serif";
inline constexpr char kSansFontFamily[] = "Tahoma";

struct FontStandIn {
    std::string_view family;               // as the layout tables name it
    std::string_view face;                 // the family of the shipped files
    std::array<std::string_view, 2> files; // in the program's fonts folder
};

inline constexpr std::array<FontStandIn, 3> kFontStandIns{{
    {kTimesNewRoman, kSerifFontFamily, {"LiberationSerif-Bold.ttf", "LiberationSerif-Regular.ttf"}},
    {kTahoma, kSansFontFamily, {"tahoma.ttf", "tahomabd.ttf"}},
    {kMsSansSerif, kSansFontFamily, {"tahoma.ttf", "tahomabd.ttf"}},
}};

} // namespace lember
