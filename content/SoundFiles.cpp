/*
 * Builds the 62 sound file names once, on first call, and checks a name against them by an exact,
 * case-sensitive linear search.
 */
#include "content/SoundFiles.h"

#include <algorithm>

namespace lember {

const std::array<std::string, kSoundFileCount>& soundFileNames() {
    static const std::array<std::string, kSoundFileCount> names = [] {
        std::array<std::string, kSoundFileCount> all;
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            all[static_cast<std::size_t>(n - 1)] = soundFileName(n);
        }
        // Letter 60 sits at index 59, so indices 60 and 61 put the two cues last.
        all[kLetterCount] = kRightCueFile;
        all[kLetterCount + 1] = kWrongCueFile;
        return all;
    }();
    return names;
}

bool isSoundFileName(std::string_view name) {
    const auto& names = soundFileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace lember
