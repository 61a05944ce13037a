#include "sound/SoundLookup.h"

#include "content/LetterCatalogue.h"
#include "trainer/SoundCues.h"

#include <SDL.h>
#include <algorithm>
#include <fstream>
#include <system_error>

namespace lember {

namespace {

// Defence in depth: every character a sound name may hold, so a separator, a parent reference or
// anything stranger is refused before the name is compared at all.
bool hasOnlySoundNameCharacters(std::string_view name) {
    for (const char c : name) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter =
            c == 'z' || c == 'E' || c == 'r' || c == 'o' || c == 'w' || c == 'a' || c == 'v';
        if (!digit && !letter && c != '.') {
            return false;
        }
    }
    return !name.empty() && name.find("..") == std::string_view::npos;
}

} // namespace

SoundFolders defaultSoundFolders() {
    SoundFolders folders;
    folders.places.emplace_back(".");
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path exeDir(base);
        SDL_free(base);
        folders.places.push_back((exeDir / LEMBER_SOUND_DIR_FROM_EXE).lexically_normal());
    }
    return folders;
}

bool isSoundFileName(std::string_view name) {
    if (!hasOnlySoundNameCharacters(name)) {
        return false;
    }
    if (name == kRightCueFile || name == kWrongCueFile) {
        return true;
    }
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        if (name == soundFileName(n)) {
            return true;
        }
    }
    return false;
}

std::optional<std::filesystem::path> findSoundFile(std::string_view name,
                                                   const SoundFolders& folders) {
    if (!isSoundFileName(name)) {
        return std::nullopt;
    }
    for (const std::filesystem::path& place : folders.places) {
        std::filesystem::path candidate = place / name;
        std::error_code error;
        // A directory, a pipe or a device under a sound's name is not a sound; opening a pipe
        // would block the window.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readSoundFile(const std::filesystem::path& file,
                                                       std::size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Read in pieces and stop one byte past the limit: that tells an oversized file whatever size
    // the file system reports, and a small file never costs a large allocation.
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kPiece = 64 * 1024;
    while (in && bytes.size() <= maxBytes) {
        const std::size_t had = bytes.size();
        const std::size_t want = std::min(kPiece, maxBytes + 1 - had);
        bytes.resize(had + want);
        in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(want));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad() || bytes.size() > maxBytes) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace lember
