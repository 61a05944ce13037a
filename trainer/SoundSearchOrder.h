#pragma once

// Where the program looks for a sound file, first to last. The working directory comes first, so
// that a teacher's own recording put there is heard in place of the program's; the program's own
// sound folder comes last, with every sound the program needs.

#include <filesystem>
#include <vector>

namespace lember {

std::vector<std::filesystem::path> soundSearchOrder(const std::filesystem::path& programSounds);

} // namespace lember
