#pragma once

// The program's texts are UTF-8; the Win32 calls take UTF-16. Conversion happens here, at the
// edge, and nowhere else.

#include <string>
#include <string_view>

namespace lember::win32 {

// Invalid UTF-8 becomes U+FFFD rather than failing.
std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

} // namespace lember::win32
