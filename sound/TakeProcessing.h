#pragma once

// What becomes of a recorded or imported take before it is kept: trimmed of the silence around
// it, freed of DC offset, mixed to mono and brought to the loudness of the program's own sounds.
// What cannot be fixed without changing the take's meaning (it clipped, it is too quiet to tell
// from the room's noise, it runs too long) is reported, never silently repaired.

#include "sound/WaveFile.h"

#include <vector>

namespace lember {

// The loudness of the program's own letter sounds, as activeLevel() measures them (their median;
// the sound tests measure the shipped files against it).
inline constexpr double kOwnSoundsLevelDb = -17.0;
// Kept before the first and after the last sound the trim finds, so that soft onsets and
// releases survive.
inline constexpr double kTrimMarginSeconds = 0.06;
// A letter said once takes well under this; a longer take is probably more than one.
inline constexpr double kLongestTakeSeconds = 4.0;
// The loudest sample a levelled take may reach (-1 dBFS).
inline constexpr float kLevelledPeak = 0.891f;

enum class TakeWarning {
    Clipped,  // the recording reached full scale: the microphone was overdriven
    TooQuiet, // the speech does not stand out from the room's noise
    TooLong,  // longer than kLongestTakeSeconds after trimming
};

struct ProcessedTake {
    WaveClip clip; // mono, at the take's own sample rate
    std::vector<TakeWarning> warnings;
    double levelDb = 0;     // the take's loudness as it was, in dB of full scale
    double gainDb = 0;      // what levelling added
    double trimmedFrom = 0; // seconds cut from the start
    double keptSeconds = 0; // the length kept
};

// The loudness of a clip in dB of full scale: the power of its 20 ms windows that lie within
// 30 dB of the loudest, so that the pauses around a letter do not count. A full-scale sine
// measures -3 dB; silence measures kSilenceDb.
inline constexpr double kSilenceDb = -120.0;
double activeLevel(const WaveClip& clip);

// Processes a take of any sample rate and channel count parseWave accepts. A take with no sound
// at all comes back whole, unlevelled, with the TooQuiet warning.
ProcessedTake processTake(const WaveClip& take);

} // namespace lember
