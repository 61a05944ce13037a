#pragma once

// The 62 sound files the program reads: one for each letter and the two answer cues. These are
// the only names the program ever looks up.

#include "content/LetterCatalogue.h"

#include <array>
#include <string>
#include <string_view>

namespace lember {

inline constexpr std::string_view kRightCueFile = "1Error2.wav";
inline constexpr std::string_view kWrongCueFile = "1Error.wav";
inline constexpr int kSoundFileCount = kLetterCount + 2;

// Every sound file name: the letters' in the alphabet's order, then the right and the wrong cue.
const std::array<std::string, kSoundFileCount>& soundFileNames();

// True only for one of those names, spelled exactly.
bool isSoundFileName(std::string_view name);

} // namespace lember
