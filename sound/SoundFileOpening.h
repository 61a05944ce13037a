#pragma once

// The one step of reading a sound file that each system does its own way: opening the file under
// a sound's name in one folder and reading from what was opened. SoundLookupPosix.cpp and
// SoundLookupWindows.cpp each implement it; the search over the folders, the size limit and the
// reading in pieces (SoundLookup.cpp) are the same on every system.

#include "sound/Outcome.h"
#include "sound/SoundLookup.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace lember {

// A sound file opened for reading; closed when it goes.
class OpenedSoundFile {
public:
#ifdef _WIN32
    using Native = void*; // a file handle
#else
    using Native = int; // a file descriptor
#endif

    OpenedSoundFile(Native file, std::uint64_t reportedSize)
        : file_(file), reportedSize_(reportedSize) {}
    ~OpenedSoundFile();
    OpenedSoundFile(OpenedSoundFile&& other) noexcept;
    OpenedSoundFile& operator=(OpenedSoundFile&&) = delete;
    OpenedSoundFile(const OpenedSoundFile&) = delete;
    OpenedSoundFile& operator=(const OpenedSoundFile&) = delete;

    // The size the file system gives; 0 where it tells none.
    std::uint64_t reportedSize() const {
        return reportedSize_;
    }
    // Reads up to `want` bytes into `into`: how many came (0 at the end of the file), or why none
    // could be read.
    Outcome<std::size_t, std::string> read(std::uint8_t* into, std::size_t want);

private:
    Native file_;
    std::uint64_t reportedSize_;
};

// Nothing that is a file lies under the name in that folder: the search goes on to the next.
struct NoSoundFileThere {};

// What the name gives in one folder: no file, a file opened and checked to be one, or why a file
// that is there cannot be had.
using SoundFileOpening = std::variant<NoSoundFileThere, OpenedSoundFile, std::string>;

SoundFileOpening openSoundFile(const PinnedFolders& folders, const std::filesystem::path& place,
                               std::string_view name);

} // namespace lember
