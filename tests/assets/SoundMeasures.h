#pragma once

// Spectral measures of a wave file, for telling whether two letter sounds can be told apart and
// where a cue's energy lies. Plain C++: a short-time Fourier transform in 25 ms Hann frames every
// 10 ms, a mel filterbank over it, and dynamic time warping to line two sounds up in time.

#include "tests/support/wave/WaveReader.h"

#include <vector>

namespace lember::test {

// One row per 10 ms frame: the energy in each of 24 mel bands from 100 Hz to 8 kHz, in decibels
// relative to a full-scale sine, floored at -80 dB. Near-silent frames at either end (50 dB or
// more under the loudest frame) are left out, so padding does not count; silence inside a sound
// (a stop's closure) stays.
using MelFrames = std::vector<std::vector<double>>;
MelFrames logMelFrames(const PcmWave& wave);

// How different two sounds are, heard frame by frame once lined up as well as time allows: the
// mean over the best dynamic-time-warping path of the root-mean-square difference, in decibels,
// between the two frames' mel bands. 0 for the same sound; grows with every difference of
// spectrum or of timing that warping cannot absorb.
double alignedSpectralDistance(const PcmWave& first, const PcmWave& second);

// The same from frames already taken with logMelFrames, for comparing many sounds with one another
// without taking each one's frames again.
double alignedSpectralDistance(const MelFrames& a, const MelFrames& b);

// The share (0..1) of a sound's energy between `lowHz` and `highHz`, from its frames' power
// spectra summed over the whole file.
double bandEnergyShare(const PcmWave& wave, double lowHz, double highHz);

// The sound's level in dBFS (a full-scale sine at 1 kHz: -3) over the whole file, A-weighted as
// sound level meters weigh it: what lies below a few hundred hertz, which the ear hears faintly and
// small speakers hardly play, counts for less.
double aWeightedDbfs(const PcmWave& wave);

} // namespace lember::test
