#include "sound/SoundLookup.h"

#include "content/SoundFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lember {

namespace {

// Opening a directory only to name it and open files under it: never reaches the file system's
// own open, so it cannot wait on a share that has stopped answering.
#ifdef O_PATH
constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMebibyte = 1024 * 1024;
    if (bytes >= kMebibyte && bytes % kMebibyte == 0) {
        return std::to_string(bytes / kMebibyte) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string systemError(const char* what, int error) {
    if (error == EWOULDBLOCK) {
        return std::string(what) + " now: another program holds a lease on it";
    }
    return std::string(what) + ": " + std::strerror(error);
}

// The name does not stand for a file there: nothing under it, or something that cannot be opened
// as a file at all (a socket, a device without its driver).
bool isAbsent(int error) {
    return error == ENOENT || error == ENOTDIR || error == ENXIO || error == ENODEV;
}

Outcome<std::vector<std::uint8_t>, std::string> readAll(int fd, std::size_t maxBytes) {
    const std::string tooLarge = "larger than " + sizeText(maxBytes);
    // Read in pieces and stop one byte past the limit: that tells an oversized file whatever size
    // the file system reports, and a small file never costs a large allocation.
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kPiece = 64 * 1024;
    while (bytes.size() <= maxBytes) {
        const std::size_t had = bytes.size();
        const std::size_t want = std::min(kPiece, maxBytes + 1 - had);
        bytes.resize(had + want);
        const ssize_t got = ::read(fd, bytes.data() + had, want);
        if (got < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        if (got < 0) {
            return systemError("cannot be read", errno);
        }
        bytes.resize(had + static_cast<std::size_t>(got));
        if (got == 0) {
            return bytes;
        }
    }
    return tooLarge;
}

} // namespace

PinnedFolders::PinnedFolders(const SoundFolders& folders) : places_(folders.places) {
    for (const std::filesystem::path& place : places_) {
        if (!place.is_absolute()) {
            workingDirectory_ = ::open(".", kDirectoryFlags);
            break;
        }
    }
}

PinnedFolders::~PinnedFolders() {
    if (workingDirectory_ >= 0) {
        ::close(workingDirectory_);
    }
}

PinnedFolders::PinnedFolders(PinnedFolders&& other) noexcept
    : places_(std::move(other.places_)),
      workingDirectory_(std::exchange(other.workingDirectory_, -1)) {}

PinnedFolders& PinnedFolders::operator=(PinnedFolders&& other) noexcept {
    if (this != &other) {
        if (workingDirectory_ >= 0) {
            ::close(workingDirectory_);
        }
        places_ = std::move(other.places_);
        workingDirectory_ = std::exchange(other.workingDirectory_, -1);
    }
    return *this;
}

std::string PinnedFolders::describe(const std::filesystem::path& place) const {
    if (place.is_absolute()) {
        return place.string();
    }
    std::string here = "the working directory";
#ifdef __linux__
    // The path the directory had when it was opened, as the system tells it; only for messages.
    if (workingDirectory_ >= 0) {
        const std::string link = "/proc/self/fd/" + std::to_string(workingDirectory_);
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(link, error);
        if (!error && target.is_absolute()) {
            here = target.string();
        }
    }
#endif
    if (place == ".") {
        return here;
    }
    return here + "/" + place.string();
}

std::optional<FoundSoundFile> readSoundFile(std::string_view name, const PinnedFolders& folders,
                                            std::size_t maxBytes) {
    if (!isSoundFileName(name)) {
        return std::nullopt;
    }
    for (const std::filesystem::path& place : folders.places()) {
        const int start = place.is_absolute() ? AT_FDCWD : folders.workingDirectory();
        if (start == -1) {
            continue; // a relative folder with no working directory to start from
        }
        const std::filesystem::path path = place / name;
        int fd = -1;
        do {
            fd = ::openat(start, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (isAbsent(errno)) {
                continue;
            }
            return FoundSoundFile{place, systemError("cannot be opened", errno)};
        }
        const Descriptor file(fd);
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            return FoundSoundFile{place, systemError("cannot be examined", errno)};
        }
        // A folder, a pipe or a device under a sound's name is not a sound.
        if (!S_ISREG(status.st_mode)) {
            continue;
        }
        // Reads from a regular file then behave as usual on every file system.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
            return FoundSoundFile{place, systemError("cannot be prepared for reading", errno)};
        }
        if (status.st_size > 0 && static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
            return FoundSoundFile{place, "larger than " + sizeText(maxBytes)};
        }
        return FoundSoundFile{place, readAll(fd, maxBytes)};
    }
    return std::nullopt;
}

} // namespace lember
