#pragma once

// What a listener heard, told from a recording of a program's output: where in the recording each
// of the sounds it should have played lies, and how closely the recording follows it. Plain C++,
// so that the Linux build and the Windows build (run under Wine) measure alike.
//
// A sound is found by cross-correlation near the first sounding frame after the one before it
// ends; it is then measured against its own file, resampled here by linear interpolation rather
// than by the program's converter, so that a fault of the converter shows as one of the sound.

#include "tests/support/wave/WaveReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lember::test {

// Interleaved frames of floats in [-1, 1].
struct Frames {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::size_t count() const;
    double seconds(std::size_t frames) const;
};

Frames fromPcm(const PcmWave& wave);
// The same sound at another rate and channel count: each output channel is the source's first
// (mono spread to every channel) or the one of the same number.
Frames resampled(const Frames& sound, int sampleRate, int channels);
// A raw recording of signed 16-bit little-endian frames, as parec writes them. Nothing with
// `error` set when the file cannot be read.
Frames readRawRecording(const std::string& path, int sampleRate, int channels, std::string& error);

// The limits a sound is held to.
struct HearingLimits {
    double minCorrelation = 0.99;
    double lengthToleranceSeconds = 0.020;
    double longestDropoutSeconds = 0.005;
};

struct HeardSound {
    bool found = false;
    std::size_t startFrame = 0; // where the file's first frame lies in the recording
    double correlation = 0;     // over the file's whole length, every channel
    double soundingSeconds = 0; // the recording's, first sounding frame to last
    double fileSoundingSeconds = 0;
    // The longest silence inside the recorded sound where its file can be heard.
    double longestDropoutSeconds = 0;
};

// Finds `expected` (in the recording's rate and channels) in `recording` near the first sounding
// frame at or after `from`, and measures it up to `until` (the next sound's start, or the end).
HeardSound findSound(const Frames& recording, const Frames& expected, std::size_t from);
void measureSound(const Frames& recording, const Frames& expected, std::size_t until,
                  HeardSound& heard);

// Each of `expected` in turn, every one found after the one before it. Each is measured up to the
// next one's start; the last up to the recording's end, or, when other sounds may follow it, only
// up to `lastReachSeconds` past its file's end.
std::vector<HeardSound> hearInTurn(const Frames& recording, const std::vector<Frames>& expected,
                                   std::optional<double> lastReachSeconds = std::nullopt);

// Why a heard sound falls short of the limits, in one sentence each; none when it does not.
std::vector<std::string> shortcomings(const HeardSound& heard, const HearingLimits& limits);

} // namespace lember::test
