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
//
// On Windows a file is opened once for reading with every kind of sharing allowed, so a file
// another program holds open for writing is read as it is, and one it holds exclusively is
// refused at once rather than waited for; what the open gives is checked to be a file on a disk
// (not a folder, a pipe or a console) before anything is read. A relative folder is taken against
// the working directory's full path as it was when the request was made (Windows opens no file
// relative to a folder's handle), in the long-path form when that path is longer than the system's
// usual limit.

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
// working directory of that moment. Holds a descriptor of that directory while it lives (on
// Windows, its full path).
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
#ifdef _WIN32
    // The full path relative places start from; empty when there is none or it cannot be told.
    const std::filesystem::path& workingDirectory() const {
        return workingDirectory_;
    }
#else
    // The directory relative places start from; -1 when there is none or it could not be opened.
    int workingDirectory() const {
        return workingDirectory_;
    }
#endif
    // A folder as a person would name it in a message: the working directory's own path, when
    // it can be told, in place of a relative start.
    std::string describe(const std::filesystem::path& place) const;

private:
    std::vector<std::filesystem::path> places_;
#ifdef _WIN32
    std::filesystem::path workingDirectory_;
#else
    int workingDirectory_ = -1;
#endif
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
