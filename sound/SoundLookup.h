#pragma once

// Where a sound file is looked for, and how its bytes are read. Only the program's own 62 sound
// names are ever looked up, so no path can come from anywhere else.
//
// A file is opened once, without waiting (a pipe, a device or a file under another program's
// lease can never hold the reader), checked as opened, and read from that one descriptor. A
// relative folder is opened against the working directory as it was when the request was made,
// through a descriptor of that directory rather than a joined path, so neither a later change of
// directory nor a working directory whose path is longer than the system allows changes what is
// found.

#include "sound/Outcome.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lember {

// The folders searched for a sound file, in order: for the program, the working directory first,
// then the program's own sound folder.
struct SoundFolders {
    std::vector<std::filesystem::path> places;
};

// The sound folders as they are at one moment: a relative folder stays the one under the
// working directory of that moment. Holds a descriptor of that directory while it lives.
class PinnedFolders {
public:
    PinnedFolders() = default;
    // Costs one system call when a folder is relative, none otherwise; never waits on a file.
    explicit PinnedFolders(const SoundFolders& folders);
    ~PinnedFolders();
    PinnedFolders(PinnedFolders&& other) noexcept;
    PinnedFolders& operator=(PinnedFolders&& other) noexcept;
    PinnedFolders(const PinnedFolders&) = delete;
    PinnedFolders& operator=(const PinnedFolders&) = delete;

    const std::vector<std::filesystem::path>& places() const { return places_; }
    // The directory relative places start from; -1 when there is none or it could not be opened.
    int workingDirectory() const { return workingDirectory_; }
    // A folder as a person would name it in a message: the working directory's own path, when
    // it can be told, in place of a relative start.
    std::string describe(const std::filesystem::path& place) const;

private:
    std::vector<std::filesystem::path> places_;
    int workingDirectory_ = -1;
};

// A sound file found in one of the folders, and its bytes or why they cannot be had.
struct FoundSoundFile {
    std::filesystem::path place; // the folder it lies in, as given
    Outcome<std::vector<std::uint8_t>, std::string> bytes;
};

// The first file of that name in the folders that is a regular file, read whole; nothing for a
// name that is not one of the program's sound names, or when no folder has such a file. Anything
// else under the name (a folder, a pipe, a socket, a device) is passed over. A file that is there
// but cannot be opened or read, or holds more than maxBytes, is found and refused.
std::optional<FoundSoundFile> readSoundFile(std::string_view name, const PinnedFolders& folders,
                                            std::size_t maxBytes);

} // namespace lember
