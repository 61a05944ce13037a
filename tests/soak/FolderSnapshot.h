#pragma once

// Everything inside a folder at one moment: each file's and folder's path, kind, size, time of
// last change and, for files, a hash of the content. Two snapshots of the same folder differ
// exactly when something below it was created, removed or changed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lember {

struct SnapshotEntry {
    bool isFolder = false;
    std::uintmax_t size = 0;
    std::int64_t changedNs = 0;
    std::uint64_t contentHash = 0;
    friend bool operator==(const SnapshotEntry&, const SnapshotEntry&) = default;
};

// Paths relative to the folder. A folder that does not exist has an empty snapshot.
using FolderSnapshot = std::map<std::string, SnapshotEntry>;

FolderSnapshot takeSnapshot(const std::filesystem::path& folder);

// One line per difference: "created P", "removed P" or "changed P".
std::vector<std::string> differences(const FolderSnapshot& before, const FolderSnapshot& after);

} // namespace lember
