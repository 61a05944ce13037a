#pragma once

// Where a sound file is looked for, and how its bytes are read. Only the program's own 62 sound
// names are ever looked up, so no path can come from anywhere else.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace lember {

// The folders searched for a sound file, in order: the working directory first, then the
// program's own sound folder.
struct SoundFolders {
    std::vector<std::filesystem::path> places;
};

// "." followed by <exe dir>/../share/lember/sounds, the same rule for an installed copy and for
// the build tree. The second place is left out when the executable's folder is unknown.
SoundFolders defaultSoundFolders();

// True only for the 60 letter sounds and the two cue names.
bool isSoundFileName(std::string_view name);

// The first regular file of that name in the folders; nothing for a name that is not one of the
// program's sound names, or when no folder has such a file.
std::optional<std::filesystem::path> findSoundFile(std::string_view name,
                                                   const SoundFolders& folders);

// The whole file, or nothing when it cannot be read or holds more than maxBytes.
std::optional<std::vector<std::uint8_t>> readSoundFile(const std::filesystem::path& file,
                                                       std::size_t maxBytes);

} // namespace lember
