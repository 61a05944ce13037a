/*
 * Keeps and restores the working directory, builds a folder chain deeper than PATH_MAX, and
 * ignores SIGIO for a while. On POSIX the previous directory is held as an open descriptor and
 * restored with fchdir, so the restore works however long the path has become.
 * DeepWorkingDirectory declares `restore_` before `base_`, so the caller's directory is captured
 * before `base_` is entered. It is also put back only after the destructor body has left the chain
 * and removed it.
 */
#include "tests/sound/FileSystemCases.h"

#ifdef _WIN32

namespace lember {

WorkingDirectory::WorkingDirectory() : previous_(std::filesystem::current_path()) {}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

} // namespace lember

#else

#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lember {

namespace {

constexpr const char* kDeepRoot = "deep";

// Removes folder `name` in the folder open as `parent`, and everything in it, by descriptors.
void removeTree(int parent, const char* name) {
    // O_NOFOLLOW makes a symbolic link named `name` fail here like any non-folder, so the link
    // itself is unlinked and its target is left alone.
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        unlinkat(parent, name, 0);
        return;
    }
    if (DIR* entries = fdopendir(folder)) {
        while (const dirent* entry = readdir(entries)) {
            const std::string child = entry->d_name;
            if (child == "." || child == "..") {
                continue;
            }
            struct stat status {};
            // A failed fstatat falls to the unlink branch. AT_SYMLINK_NOFOLLOW keeps a link to a
            // folder from being descended into.
            if (fstatat(folder, child.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(status.st_mode)) {
                removeTree(folder, child.c_str());
            } else {
                unlinkat(folder, child.c_str(), 0);
            }
        }
        closedir(entries); // closes `folder` too
    } else {
        close(folder);
    }
    // Runs after the folder's entries are gone; if any of them could not be removed, this fails
    // and is ignored.
    unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

WorkingDirectory::WorkingDirectory() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0) {
        throw std::runtime_error("the working directory cannot be opened");
    }
}

WorkingDirectory::~WorkingDirectory() {
    static_cast<void>(fchdir(previous_));
    close(previous_);
}

DeepWorkingDirectory::DeepWorkingDirectory(const std::filesystem::path& base)
    : base_(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (base_ < 0 || fchdir(base_) != 0) {
        throw std::runtime_error("cannot enter " + base.string());
    }
    // Each step is a relative name, so no call ever sees the whole path.
    const std::string step(200, 'd');
    // Example: base "/tmp/x" gives 6, and "deep" makes it 11. With a PATH_MAX of 4096, each
    // 201-character step runs until 11 + 201 × 23 = 4634 passes 4596, which is 24 folders in all.
    length_ = base.string().size();
    std::string name = kDeepRoot;
    while (length_ <= PATH_MAX + 500) {
        // An existing folder of that name makes mkdir fail, so a chain left behind stops
        // construction instead of being reused.
        if (mkdir(name.c_str(), 0700) != 0 || chdir(name.c_str()) != 0) {
            throw std::runtime_error("cannot go deeper than " + std::to_string(length_));
        }
        length_ += 1 + name.size();
        name = step;
    }
}

DeepWorkingDirectory::~DeepWorkingDirectory() {
    if (base_ >= 0) {
        // Leaves the chain before removing it, so the working directory is not inside the folders
        // being deleted.
        static_cast<void>(fchdir(base_));
        removeTree(base_, kDeepRoot);
        close(base_);
    }
}

LeaseSignalIgnored::LeaseSignalIgnored() : previous_(std::signal(SIGIO, SIG_IGN)) {}

LeaseSignalIgnored::~LeaseSignalIgnored() {
    std::signal(SIGIO, previous_);
}

} // namespace lember

#endif
