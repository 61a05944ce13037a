#pragma once

// Where the program's data files lie at run time: the `fonts` and `sounds` folders beside
// lember.exe, the same in the build tree, the portable zip and an installed copy.

#include <filesystem>

namespace lember::win32 {

// The folder of the running executable; empty when Windows cannot tell.
std::filesystem::path programFolder();

std::filesystem::path programFontFolder();
std::filesystem::path programSoundFolder();

} // namespace lember::win32
