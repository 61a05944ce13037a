/*
 * Records a folder tree as a map from each path, relative to the folder, to its kind, size, change
 * time in nanoseconds and, for regular files, an FNV-1a hash of the content. differences then
 * compares two such maps. It lists removed and changed paths in the earlier map's sorted order,
 * followed by created paths in the later map's order.
 */
#include "tests/soak/FolderSnapshot.h"

#include <array>
#include <fstream>
#include <sys/stat.h>

namespace lember {
namespace {

// FNV-1a over the file's bytes.
std::uint64_t contentHash(const std::filesystem::path& file) {
    std::uint64_t hash = 14695981039346656037ull;
    std::ifstream in(file, std::ios::binary);
    std::array<char, 65536> buffer{};
    // The last partial read fails but leaves gcount above zero, so the tail is still hashed; an
    // unreadable file keeps the starting value.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash = (hash ^ static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])) *
                   1099511628211ull;
        }
    }
    return hash;
}

} // namespace

FolderSnapshot takeSnapshot(const std::filesystem::path& folder) {
    FolderSnapshot snapshot;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return snapshot;
    }
    // Passing the error code stops the walk at the first error instead of throwing, keeping the
    // entries gathered so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        struct stat status {};
        // An entry that vanished after it was listed is skipped.
        if (lstat(it->path().c_str(), &status) != 0) {
            continue;
        }
        SnapshotEntry entry;
        entry.isFolder = S_ISDIR(status.st_mode);
        entry.size = entry.isFolder ? 0 : static_cast<std::uintmax_t>(status.st_size);
        // For example, 2 seconds and 5 nanoseconds give 2000000005.
        entry.changedNs =
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
        if (S_ISREG(status.st_mode)) {
            entry.contentHash = contentHash(it->path());
        }
        snapshot[std::filesystem::relative(it->path(), folder).string()] = entry;
    }
    return snapshot;
}

std::vector<std::string> differences(const FolderSnapshot& before, const FolderSnapshot& after) {
    std::vector<std::string> differences;
    for (const auto& [path, entry] : before) {
        const auto now = after.find(path);
        if (now == after.end()) {
            differences.push_back("removed " + path);
        } else if (!(now->second == entry)) {
            differences.push_back("changed " + path);
        }
    }
    for (const auto& [path, entry] : after) {
        if (!before.contains(path)) {
            differences.push_back("created " + path);
        }
    }
    return differences;
}

} // namespace lember
