/*
 * The working directory comes first, then the program's own sound folder.
 */
#include "trainer/SoundSearchOrder.h"

namespace lember {

std::vector<std::filesystem::path> soundSearchOrder(const std::filesystem::path& programSounds) {
    return {std::filesystem::path("."), programSounds};
}

} // namespace lember
