#pragma once

// The program's texts are UTF-8; the Win32 calls take UTF-16. Conversion happens here, for the
// whole Windows build (the window layer, and the sound files' paths and messages), and nowhere
// else.

#include <string>
#include <string_view>

namespace lember {

// Invalid UTF-8 becomes U+FFFD rather than failing.
std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

} // namespace lember
