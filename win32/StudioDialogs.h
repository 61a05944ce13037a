#pragma once

// The small modal questions the studio asks: a few lines of text (a voice's name, its card), a
// file to read or write, and a yes or no. Each returns nothing when the person cancels. The file
// dialogs' library (comdlg32) is loaded with the first one shown, so that a start of the program
// without the studio loads none of it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace lember::win32 {

struct TextField {
    std::string_view label;
    std::string text; // what the field starts with
};

// The fields' texts as the person left them, in UTF-8, after OK.
std::optional<std::vector<std::string>> askTexts(HWND owner, HINSTANCE instance, HFONT font,
                                                 std::string_view title,
                                                 std::vector<TextField> fields);

// `filter` is shown as the type to choose, `patterns` ("*.zip;*.wav") lists what it shows.
std::optional<std::filesystem::path> askFileToOpen(HWND owner, std::string_view title,
                                                   std::string_view filter,
                                                   std::wstring_view patterns);
std::optional<std::filesystem::path> askFileToSave(HWND owner, std::string_view title,
                                                   std::string_view filter,
                                                   std::wstring_view patterns,
                                                   const std::wstring& suggested);

bool askYesNo(HWND owner, std::string_view title, std::string_view question);

} // namespace lember::win32
