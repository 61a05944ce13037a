#pragma once

// Paths and the UTF-8 text the program speaks: on Windows a path's plain string() is in the
// system's ANSI code page, so names typed by a person and paths shown to one pass through these.

#include <filesystem>
#include <string>
#include <string_view>

namespace lember {

inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

inline std::filesystem::path pathFromText(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace lember
