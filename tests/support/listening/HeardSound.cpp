/*
 * Finds each expected sound in a recording and measures how it was heard. fromPcm, resampled and
 * readRawRecording bring wave files and raw recordings to interleaved float Frames at one rate and
 * channel count. findSound aligns a sound by normalised cross-correlation, first over sums of four
 * frames and then frame by frame. measureSound adds the sounding lengths and the longest dropout
 * at that alignment. hearInTurn chains the two over a sequence, each search starting past the
 * previous file's end, and shortcomings turns a result and HearingLimits into sentences.
 */
#include "tests/support/listening/HeardSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace lember::test {

namespace {

// Quieter than the smallest step of 16-bit sound: what a listener hears as nothing.
constexpr float kSilence = 1.5f / 32768.0f;
// Louder than this (about -66 dBFS) a stretch of sound is heard in a quiet room.
constexpr float kAudible = 16.0f / 32768.0f;
// How far from the first sounding frame a sound's start is looked for.
constexpr double kSearchSeconds = 0.1;
// The coarse search looks at every kCoarseStep-th frame of a sum of the channels.
constexpr std::size_t kCoarseStep = 4;

// Declared ahead because sounding, and through it firstSounding, endOfSounding and longestDropout,
// call it before its definition below.
bool louderThan(const Frames& sound, std::size_t frame, float level);

// The test is strictly greater on any channel, so a sample of one 16-bit step (1/32768) is still
// below 1.5/32768 and counts as silent.
bool sounding(const Frames& sound, std::size_t frame) {
    return louderThan(sound, frame, kSilence);
}

// The first sounding frame in [from, until), or `until`.
std::size_t firstSounding(const Frames& sound, std::size_t from, std::size_t until) {
    for (std::size_t f = from; f < until; ++f) {
        if (sounding(sound, f)) {
            return f;
        }
    }
    return until;
}

// One past the last sounding frame in [from, until), or `from`.
std::size_t endOfSounding(const Frames& sound, std::size_t from, std::size_t until) {
    // Scans backwards so the result is one past the last sounding frame; an empty or silent range
    // returns `from`, which makes a measured length of zero.
    for (std::size_t f = until; f > from; --f) {
        if (sounding(sound, f - 1)) {
            return f;
        }
    }
    return from;
}

// Whether any channel of the frame is louder than `level`.
bool louderThan(const Frames& sound, std::size_t frame, float level) {
    const auto channels = static_cast<std::size_t>(sound.channels);
    for (std::size_t c = 0; c < channels; ++c) {
        // The frame must be below count(); nothing here checks the index.
        if (std::abs(sound.samples[frame * channels + c]) > level) {
            return true;
        }
    }
    return false;
}

// The longest run of silent frames of the recording in [from, until) during which the file, its
// first frame at `start`, could be heard: a sound cut out. A quiet stretch of the file may come
// out as silence from a converter's rounding, and is not counted.
std::size_t longestDropout(const Frames& recording, const Frames& expected, std::size_t start,
                           std::size_t from, std::size_t until) {
    std::size_t longest = 0;
    std::size_t run = 0;
    bool audible = false;
    for (std::size_t f = from; f < until; ++f) {
        if (sounding(recording, f)) {
            // A sounding frame ends the run and clears `audible`, so each silent run is judged on
            // its own.
            run = 0;
            audible = false;
            continue;
        }
        ++run;
        // Once one frame of the run falls where the file is louder than kAudible, the whole run so
        // far counts, silent frames before it included; frames before `start` or past the file's
        // end never make a run audible. For example, in a run of 10 silent frames with the file
        // audible only under the 6th, `longest` becomes 6 there and grows to 10.
        audible = audible || (f >= start && f - start < expected.count() &&
                              louderThan(expected, f - start, kAudible));
        if (audible) {
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Every `step`-th frame's channels summed, over `step` frames each.
std::vector<double> coarse(const Frames& sound, std::size_t step) {
    const auto channels = static_cast<std::size_t>(sound.channels);
    // Integer division drops trailing frames: 10 frames with a step of 4 give 2 values, covering
    // frames 0 to 7.
    std::vector<double> out(sound.count() / step);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Each value sums step × channels consecutive interleaved samples, so the channels are
        // mixed as well as the frames: 8 samples for stereo with a step of 4.
        for (std::size_t k = 0; k < step * channels; ++k) {
            out[i] += sound.samples[i * step * channels + k];
        }
    }
    return out;
}

double normalised(double product, double first, double second) {
    // Gives 0 when either side has no energy, so a silent window cannot beat a real match.
    // Otherwise the result lies in [-1, 1].
    return first > 0 && second > 0 ? product / std::sqrt(first * second) : 0.0;
}

// The correlation of `expected` with the recording from `lag` on; the recording counts as silent
// past its end.
double correlationAt(const std::vector<double>& recording, const std::vector<double>& expected,
                     std::size_t lag) {
    double product = 0;
    double recorded = 0;
    double wanted = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Samples past the recording's end count as zero, so a lag that pushes the file beyond the
        // recording scores lower instead of reading out of range.
        const double r = lag + i < recording.size() ? recording[lag + i] : 0.0;
        product += r * expected[i];
        recorded += r * r;
        wanted += expected[i] * expected[i];
    }
    return normalised(product, recorded, wanted);
}

// Works on interleaved samples, so the lag in frames is multiplied by the channel count. Both
// sounds must have the same channel count for samples to line up channel with channel.
double correlationAt(const Frames& recording, const Frames& expected, std::size_t lag) {
    const auto channels = static_cast<std::size_t>(recording.channels);
    double product = 0;
    double recorded = 0;
    double wanted = 0;
    for (std::size_t i = 0; i < expected.samples.size(); ++i) {
        const std::size_t at = lag * channels + i;
        const double r = at < recording.samples.size() ? recording.samples[at] : 0.0;
        product += r * expected.samples[i];
        recorded += r * r;
        // Widened to double before squaring, so the sum over a long file keeps its precision.
        wanted += double(expected.samples[i]) * expected.samples[i];
    }
    return normalised(product, recorded, wanted);
}

std::string seconds(double value) {
    std::ostringstream out;
    // Fixed with three decimals: 0.44 prints as "0.440 s".
    out.precision(3);
    out << std::fixed << value << " s";
    return out.str();
}

} // namespace

std::size_t Frames::count() const {
    // A trailing partial frame is not counted, and zero channels give zero frames.
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
}

double Frames::seconds(std::size_t frames) const {
    return sampleRate > 0 ? double(frames) / sampleRate : 0.0;
}

Frames fromPcm(const PcmWave& wave) {
    Frames out{wave.sampleRate, wave.channels, {}};
    out.samples.reserve(wave.samples.size());
    for (const std::int16_t sample : wave.samples) {
        // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
        out.samples.push_back(float(sample) / 32768.0f);
    }
    return out;
}

Frames resampled(const Frames& sound, int sampleRate, int channels) {
    Frames out{sampleRate, channels, {}};
    const std::size_t sourceFrames = sound.count();
    if (sourceFrames == 0 || sampleRate <= 0 || channels <= 0) {
        return out;
    }
    const auto frames = static_cast<std::size_t>(
        std::llround(double(sourceFrames) * sampleRate / sound.sampleRate));
    const auto sourceChannels = static_cast<std::size_t>(sound.channels);
    out.samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        // `position` is in source frames, and `before` and `after` are clamped to the last frame
        // so the tail repeats it rather than reading past it. For example, from 22050 to 44100 Hz,
        // output frame 3 lies at 1.5 and takes the mean of source frames 1 and 2.
        const double position = double(f) * sound.sampleRate / sampleRate;
        const auto before = std::min(static_cast<std::size_t>(position), sourceFrames - 1);
        const std::size_t after = std::min(before + 1, sourceFrames - 1);
        const double weight = position - double(before);
        for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c) {
            // Output channels beyond the source's copy its channel 0, and source channels beyond
            // the output's are dropped.
            const std::size_t from = c < sourceChannels ? c : 0;
            const double a = sound.samples[before * sourceChannels + from];
            const double b = sound.samples[after * sourceChannels + from];
            out.samples.push_back(static_cast<float>(a + (b - a) * weight));
        }
    }
    return out;
}

Frames readRawRecording(const std::string& path, int sampleRate, int channels, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return {};
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    Frames out{sampleRate, channels, {}};
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
    // Only whole frames are kept: 10 bytes of stereo at 4 bytes a frame give 2 frames. An empty
    // file yields no frames and leaves `error` empty.
    const std::size_t usable = bytes.size() / frameBytes * frameBytes;
    out.samples.reserve(usable / 2);
    for (std::size_t i = 0; i + 1 < usable; i += 2) {
        // The low byte comes first, and the cast to int16_t restores the sign: the byte pair 0xFF,
        // 0xFF gives -1.
        const auto value = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
        out.samples.push_back(float(value) / 32768.0f);
    }
    return out;
}

// Returns found false when nothing sounds at or after `from`, or when the file itself is silent
// throughout.
HeardSound findSound(const Frames& recording, const Frames& expected, std::size_t from) {
    HeardSound heard;
    const std::size_t end = recording.count();
    const std::size_t onset = firstSounding(recording, from, end);
    const std::size_t fileOnset = firstSounding(expected, 0, expected.count());
    if (onset == end || fileOnset == expected.count()) {
        return heard;
    }
    // Where the file's first frame would lie if its first sounding frame were the onset, give or
    // take the search's reach: first in coarse steps, then frame by frame around the best.
    const auto reach = static_cast<std::size_t>(kSearchSeconds * recording.sampleRate);
    // For example, an onset at 10000 with the file's first sounding frame at 500 gives a guess of
    // 9500; at 44100 Hz the reach is 4410, so lags 5090 to 13910 are searched, coarse lags 1272 to
    // 3477.
    const std::size_t guess = onset > fileOnset ? onset - fileOnset : 0;
    const std::size_t lowest = guess > reach ? guess - reach : 0;
    const std::size_t highest = guess + reach;
    const std::vector<double> coarseRecording = coarse(recording, kCoarseStep);
    const std::vector<double> coarseExpected = coarse(expected, kCoarseStep);
    std::size_t best = lowest / kCoarseStep;
    // Starting below the lowest possible correlation of -1 makes the first lag always taken, even
    // when every correlation is 0.
    double bestCorrelation = -2;
    for (std::size_t lag = lowest / kCoarseStep; lag <= highest / kCoarseStep; ++lag) {
        const double c = correlationAt(coarseRecording, coarseExpected, lag);
        if (c > bestCorrelation) {
            bestCorrelation = c;
            best = lag;
        }
    }
    // The refinement checks two coarse steps (8 frames) either side of the best coarse lag,
    // clamped at frame 0.
    const std::size_t centre = best * kCoarseStep;
    bestCorrelation = -2;
    for (std::size_t lag = centre > 2 * kCoarseStep ? centre - 2 * kCoarseStep : 0;
         lag <= centre + 2 * kCoarseStep; ++lag) {
        const double c = correlationAt(recording, expected, lag);
        if (c > bestCorrelation) {
            bestCorrelation = c;
            heard.startFrame = lag;
        }
    }
    // A sound is found whatever its correlation; judging it is left to shortcomings.
    heard.found = true;
    heard.correlation = bestCorrelation;
    return heard;
}

void measureSound(const Frames& recording, const Frames& expected, std::size_t until,
                  HeardSound& heard) {
    // `until` is clamped to the recording, and the search starts from the file's first frame, so
    // silence before the file's start is not counted.
    until = std::min(until, recording.count());
    const std::size_t first = firstSounding(recording, std::min(heard.startFrame, until), until);
    // Sound after `until`, such as the next sound's lead-in, is cut off here.
    const std::size_t last = endOfSounding(recording, first, until);
    // The span runs from the first sounding frame to the last and includes any silences inside it,
    // which longestDropout reports separately.
    heard.soundingSeconds = recording.seconds(last - first);
    heard.longestDropoutSeconds =
        recording.seconds(longestDropout(recording, expected, heard.startFrame, first, last));
    // The file's own span is measured the same way, so silence at its start or end is left out of
    // both lengths.
    const std::size_t fileFirst = firstSounding(expected, 0, expected.count());
    const std::size_t fileLast = endOfSounding(expected, fileFirst, expected.count());
    heard.fileSoundingSeconds = expected.seconds(fileLast - fileFirst);
}

std::vector<HeardSound> hearInTurn(const Frames& recording, const std::vector<Frames>& expected,
                                   std::optional<double> lastReachSeconds) {
    std::vector<HeardSound> heard;
    std::size_t from = 0;
    for (const Frames& sound : expected) {
        heard.push_back(findSound(recording, sound, from));
        if (!heard.back().found) {
            // The loop stops at the first sound not found, so the result can be shorter than
            // `expected`, and it holds none of the sounds after the missing one.
            break;
        }
        // The next search begins one file length after this sound's first frame.
        from = heard.back().startFrame + sound.count();
    }
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i].found) {
            std::size_t until = recording.count();
            if (i + 1 < heard.size() && heard[i + 1].found) {
                until = heard[i + 1].startFrame;
            } else if (lastReachSeconds) {
                // For example, a 0.44 s file at 44100 Hz spans 19404 frames, and a reach of 0.25 s
                // adds 11025 frames past its end.
                until = heard[i].startFrame + expected[i].count() +
                        static_cast<std::size_t>(*lastReachSeconds * recording.sampleRate);
            }
            measureSound(recording, expected[i], until, heard[i]);
        }
    }
    return heard;
}

std::vector<std::string> shortcomings(const HeardSound& heard, const HearingLimits& limits) {
    if (!heard.found) {
        // A sound that was not found gets this one reason and no measures.
        return {"it is not in the recording"};
    }
    std::vector<std::string> found;
    if (heard.correlation < limits.minCorrelation) {
        std::ostringstream out;
        out << "it follows its file with a correlation of " << heard.correlation << ", under "
            << limits.minCorrelation;
        found.push_back(out.str());
    }
    // The two lengths may differ either way: a recording sounding 0.54 s against a 0.44 s file is
    // 0.1 s off, beyond the default 0.02 s.
    if (std::abs(heard.soundingSeconds - heard.fileSoundingSeconds) >
        limits.lengthToleranceSeconds) {
        found.push_back("it sounds for " + seconds(heard.soundingSeconds) +
                        " where its file does for " + seconds(heard.fileSoundingSeconds));
    }
    if (heard.longestDropoutSeconds > limits.longestDropoutSeconds) {
        found.push_back("it falls silent for " + seconds(heard.longestDropoutSeconds) +
                        " in the middle, where its file can be heard");
    }
    return found;
}

} // namespace lember::test
