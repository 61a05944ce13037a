#pragma once

// What the sound tests do to the file system beyond plain files: move the working directory and
// put it back, go deeper than the longest path the system accepts, and hold a file under a lease
// (the last two on POSIX systems only).

#include <filesystem>

namespace lember {

// Puts the working directory back where it was when this was made, however long its path.
class WorkingDirectory {
public:
    WorkingDirectory();
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
#ifdef _WIN32
    std::filesystem::path previous_;
#else
    int previous_;
#endif
};

#ifndef _WIN32

// A chain of folders under `base` whose innermost one's path is longer than the system's limit
// (PATH_MAX), made the working directory while this lives; removed with everything in it at the
// end, which a path-based removal could not do.
class DeepWorkingDirectory {
public:
    explicit DeepWorkingDirectory(const std::filesystem::path& base);
    ~DeepWorkingDirectory();
    DeepWorkingDirectory(const DeepWorkingDirectory&) = delete;
    DeepWorkingDirectory& operator=(const DeepWorkingDirectory&) = delete;

    // How long the working directory's path is.
    std::size_t pathLength() const { return length_; }

private:
    WorkingDirectory restore_;
    int base_;
    std::size_t length_ = 0;
};

// A process holding a lease is sent SIGIO when another open breaks it, and that signal ends a
// process by default; ignored while this lives.
class LeaseSignalIgnored {
public:
    LeaseSignalIgnored();
    ~LeaseSignalIgnored();
    LeaseSignalIgnored(const LeaseSignalIgnored&) = delete;
    LeaseSignalIgnored& operator=(const LeaseSignalIgnored&) = delete;

private:
    void (*previous_)(int);
};

#endif

} // namespace lember
