/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page calls, each in two passes: the first,
 * given no buffer, returns the length needed, and the second fills a string allocated to exactly
 * that length.
 */
#include "sound/WideText.h"

#include <limits>
#include <windows.h>

namespace lember {

std::wstring wideText(std::string_view utf8) {
    // Empty input, and input too long for the int length the calls take, both return an empty
    // string rather than a truncated one.
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    const int length = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
    return wide;
}

std::string utf8Text(std::wstring_view wide) {
    // Same limits as wideText, measured in UTF-16 units.
    if (wide.empty() || wide.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    const int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
    return utf8;
}

} // namespace lember
