#pragma once

// The program's own alert sound, played in place of a sound file that is missing or cannot be
// played: a short, soft falling two-tone beep.

#include "sound/OutputFormat.h"

#include <vector>

namespace lember {

// The alert in the output's format, synthesised so that the program needs no file for it.
std::vector<float> synthesiseAlert(OutputFormat output);

} // namespace lember
