#pragma once

// The vocabulary of the layout tables: places and sizes in pixels at 96 dpi, and fonts as
// designed.

#include <string_view>

namespace lember {

struct Point {
    int x;
    int y;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int width;
    int height;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;
    friend constexpr bool operator==(Rect, Rect) = default;
};

// A font as designed: a family name, a character height in pixels, and the weight. The window
// layer maps the designed family names onto the fonts the program ships.
struct FontLook {
    std::string_view family;
    int pixelHeight;
    bool bold;
    friend constexpr bool operator==(FontLook, FontLook) = default;
};

inline constexpr std::string_view kTimesNewRoman = "Times New Roman";
inline constexpr std::string_view kTahoma = "Tahoma";
inline constexpr std::string_view kMsSansSerif = "MS Sans Serif";

} // namespace lember
