/*
 * Finds the running executable's folder from its module path and builds the fonts and sounds
 * folders from it; when the folder is unknown, both stay empty, so callers can skip loading.
 */
#include "win32/DataFolder.h"

#include <string>
#include <windows.h>

namespace lember::win32 {

std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the buffer size means the name was cut short; only a shorter length is
        // the whole path, so the loop doubles the buffer (260, 520, …) until it fits.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        // Truncated: a long path; try again with room for it.
        path.resize(path.size() * 2);
    }
}

std::filesystem::path programFontFolder() {
    const std::filesystem::path folder = programFolder();
    return folder.empty() ? folder : folder / L"fonts";
}

std::filesystem::path programSoundFolder() {
    const std::filesystem::path folder = programFolder();
    return folder.empty() ? folder : folder / L"sounds";
}

} // namespace lember::win32
