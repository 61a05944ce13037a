#pragma once

// Writes a clip as the program's own sound files are: RIFF/WAVE, 16-bit integer PCM.

#include "sound/WaveFile.h"

#include <cstdint>
#include <vector>

namespace lember {

// The whole file. Samples are rounded to the nearest 16-bit step, those beyond full scale
// clamped to it.
std::vector<std::uint8_t> encodeWave16(const WaveClip& clip);

} // namespace lember
