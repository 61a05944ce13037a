#include "sound/SoundFileOpening.h"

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
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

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

OpenedSoundFile::~OpenedSoundFile() {
    if (file_ >= 0) {
        ::close(file_);
    }
}

OpenedSoundFile::OpenedSoundFile(OpenedSoundFile&& other) noexcept
    : file_(std::exchange(other.file_, -1)), reportedSize_(other.reportedSize_) {}

Outcome<std::size_t, std::string> OpenedSoundFile::read(std::uint8_t* into, std::size_t want) {
    ssize_t got = -1;
    do {
        got = ::read(file_, into, want);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return systemError("cannot be read", errno);
    }
    return static_cast<std::size_t>(got);
}

SoundFileOpening openSoundFile(const PinnedFolders& folders, const std::filesystem::path& place,
                               std::string_view name) {
    const int start = place.is_absolute() ? AT_FDCWD : folders.workingDirectory();
    if (start == -1) {
        return NoSoundFileThere{}; // a relative folder with no working directory to start from
    }
    const std::filesystem::path path = place / name;
    int fd = -1;
    do {
        fd = ::openat(start, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (isAbsent(errno)) {
            return NoSoundFileThere{};
        }
        return systemError("cannot be opened", errno);
    }
    Descriptor file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return systemError("cannot be examined", errno);
    }
    // A folder, a pipe or a device under a sound's name is not a sound.
    if (!S_ISREG(status.st_mode)) {
        return NoSoundFileThere{};
    }
    // Reads from a regular file then behave as usual on every file system.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        return systemError("cannot be prepared for reading", errno);
    }
    const std::uint64_t size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return OpenedSoundFile(file.release(), size);
}

} // namespace lember
