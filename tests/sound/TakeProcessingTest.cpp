/*
 * Tests processTake. It turns a raw take into a mono clip trimmed to the letter with a margin,
 * with the DC offset removed and the level brought towards kOwnSoundsLevelDb. It also gives
 * warnings for faults it cannot repair. Synthetic takes come from take(): seeded noise plus a DC
 * offset, with a 220 Hz tone burst for the letter, so every run sees the same samples. One test
 * measures the program's shipped letter sounds to confirm the target level. Another checks the
 * WAVE writer by reading its output back with parseWave.
 */
#include "sound/TakeProcessing.h"

#include "content/SoundFiles.h"
#include "sound/WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <random>

namespace lember {
namespace {

constexpr int kRate = 22050;

// Converts dB of full scale to a linear amplitude: -20 dB gives 0.1 and -30 dB about 0.0316.
double amplitude(double db) {
    return std::pow(10.0, db / 20.0);
}

// A take as a microphone gives it: the room's noise throughout, a DC offset, and a tone burst
// standing for the letter in the middle.
struct TakeShape {
    double before = 0.5;   // seconds of room before the letter
    double letter = 0.4;   // seconds of letter
    double after = 0.5;    // seconds of room after it
    double letterDb = -30; // the tone's peak, in dB of full scale
    double noiseDb = -65;  // the room's noise, peak
    double dc = 0.05;
    int channels = 1;
};

WaveClip take(const TakeShape& shape) {
    // The fixed seed gives the same noise on every run, so levels and trim points are repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // With the defaults this is 1.4 s × 22050 = 30870 frames, and the letter spans frames 11025 to
    // 19845.
    const auto frames =
        static_cast<std::size_t>((shape.before + shape.letter + shape.after) * kRate);
    const auto letterFrom = static_cast<std::size_t>(shape.before * kRate);
    const auto letterTo = static_cast<std::size_t>((shape.before + shape.letter) * kRate);
    WaveClip clip{kRate, shape.channels, {}};
    for (std::size_t f = 0; f < frames; ++f) {
        // One value per frame is written to every channel, so a stereo take has identical
        // channels.
        double value = shape.dc + amplitude(shape.noiseDb) * noise(random);
        if (f >= letterFrom && f < letterTo) {
            value += amplitude(shape.letterDb) * std::sin(2 * std::numbers::pi * 220.0 * f / kRate);
        }
        for (int c = 0; c < shape.channels; ++c) {
            // The clamp is what makes the Clipped cases: letterDb = 6 gives an amplitude of about
            // 2, which flattens at ±1.
            clip.samples.push_back(static_cast<float>(std::clamp(value, -1.0, 1.0)));
        }
    }
    return clip;
}

TEST(TakeProcessing, TrimsToTheLetterWithAMarginRemovesDcAndLevelsToTheOwnSounds) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const ProcessedTake processed = processTake(take({.channels = channels}));
        EXPECT_TRUE(processed.warnings.empty());
        EXPECT_EQ(processed.clip.channels, 1);
        EXPECT_EQ(processed.clip.sampleRate, kRate);
        // The trim lands on the window (20 ms) that holds the letter's edge, then adds the margin.
        EXPECT_NEAR(processed.trimmedFrom, 0.5 - kTrimMarginSeconds, 0.021);
        EXPECT_NEAR(processed.keptSeconds, 0.4 + 2 * kTrimMarginSeconds, 0.041);
        EXPECT_NEAR(activeLevel(processed.clip), kOwnSoundsLevelDb, 0.3);
        EXPECT_NEAR(processed.levelDb, -33.0, 0.5); // a sine's power is 3 dB under its peak
        double sum = 0;
        for (const float sample : processed.clip.samples) {
            sum += sample;
        }
        // A mean under 1e-3 shows that the 0.05 offset was removed.
        EXPECT_NEAR(sum / static_cast<double>(processed.clip.samples.size()), 0.0, 1e-3);
    }
}

TEST(TakeProcessing, NeverLevelsAPeakAboveItsCeiling) {
    // A click far louder than the letter's body: levelling stops at the peak, quieter than asked.
    WaveClip clip = take({.letterDb = -30});
    // At 0.7 s the click falls inside the letter, which runs from 0.5 s to 0.9 s.
    clip.samples[static_cast<std::size_t>(0.7 * kRate)] = 0.9f;
    const ProcessedTake processed = processTake(clip);
    float peak = 0;
    for (const float sample : processed.clip.samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_LE(peak, kLevelledPeak + 1e-4f);
    // Levelling held back by the peak leaves the clip below the target, not at it.
    EXPECT_LT(activeLevel(processed.clip), kOwnSoundsLevelDb);
}

struct WarningCase {
    const char* name;
    TakeShape shape;
    std::vector<TakeWarning> expected;
};

class TakeWarnings : public testing::TestWithParam<WarningCase> {};

TEST_P(TakeWarnings, AreGivenForWhatCannotBeFixed) {
    const ProcessedTake processed = processTake(take(GetParam().shape));
    EXPECT_EQ(processed.warnings, GetParam().expected);
}

// DrownedInNoise puts the letter only 2 dB above the room noise and still gives TooQuiet. A 3.5 s
// letter passes while a 5 s one warns, and when both faults occur, Clipped is listed before
// TooLong.
INSTANTIATE_TEST_SUITE_P(
    Takes, TakeWarnings,
    testing::Values(
        WarningCase{"Clean", {}, {}},
        WarningCase{"Clipped", {.letterDb = 6, .dc = 0}, {TakeWarning::Clipped}},
        WarningCase{
            "Silent", {.letterDb = -200, .noiseDb = -200, .dc = 0}, {TakeWarning::TooQuiet}},
        WarningCase{"NoiseOnly", {.letterDb = -200, .noiseDb = -40}, {TakeWarning::TooQuiet}},
        WarningCase{"DrownedInNoise", {.letterDb = -40, .noiseDb = -42}, {TakeWarning::TooQuiet}},
        WarningCase{"Whispered", {.letterDb = -62, .noiseDb = -110}, {TakeWarning::TooQuiet}},
        WarningCase{"TooLong", {.letter = 5.0}, {TakeWarning::TooLong}},
        WarningCase{"LongButWithinTheLimit", {.letter = 3.5}, {}},
        WarningCase{"ClippedAndTooLong",
                    {.letter = 5.0, .letterDb = 6, .dc = 0},
                    {TakeWarning::Clipped, TakeWarning::TooLong}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TakeProcessing, ASilentTakeComesBackWholeAndUnlevelled) {
    const ProcessedTake processed =
        processTake(WaveClip{kRate, 1, std::vector<float>(kRate, 0.0f)});
    EXPECT_EQ(processed.clip.frames(), static_cast<std::size_t>(kRate));
    // A take with nothing to measure gets no gain, and all of it is kept.
    EXPECT_EQ(processed.gainDb, 0.0);
    EXPECT_EQ(processed.warnings, std::vector<TakeWarning>{TakeWarning::TooQuiet});
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The target is the program's own sounds' loudness: their median, measured here, must stay it,
// and each of them, imported as a take, passes without a warning.
TEST(TakeProcessing, TheOwnSoundsSetTheTargetAndPassUnwarned) {
    std::vector<double> levels;
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        const std::string name = soundFileName(n);
        // Reads each shipped letter sound from the source tree, in order 1 to kLetterCount.
        const auto clip = parseWave(fileBytes(std::string(LEMBER_SOURCE_SOUNDS) + "/" + name));
        ASSERT_TRUE(clip.accepted()) << name;
        levels.push_back(activeLevel(*clip));
        const ProcessedTake processed = processTake(*clip);
        EXPECT_TRUE(processed.warnings.empty()) << name;
        EXPECT_NEAR(activeLevel(processed.clip), kOwnSoundsLevelDb, 3.0) << name;
    }
    // nth_element places the median at index kLetterCount / 2 without sorting the rest.
    std::nth_element(levels.begin(), levels.begin() + kLetterCount / 2, levels.end());
    EXPECT_NEAR(levels[kLetterCount / 2], kOwnSoundsLevelDb, 1.0);
}

TEST(WaveWriter, WritesWhatTheReaderReadsBackToTheNearest16BitStep) {
    for (const int channels : {1, 2}) {
        // Values beyond ±1 are expected to come back clamped, within one 16-bit step.
        const WaveClip clip{16000, channels, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f, -2.0f}};
        const auto read = parseWave(encodeWave16(clip));
        ASSERT_TRUE(read.accepted()) << read.refusal().reason;
        EXPECT_EQ(read->sampleRate, 16000);
        EXPECT_EQ(read->channels, channels);
        ASSERT_EQ(read->samples.size(), clip.samples.size());
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            EXPECT_NEAR(read->samples[i], std::clamp(clip.samples[i], -1.0f, 1.0f), 1.0 / 32767)
                << i;
        }
    }
}

} // namespace
} // namespace lember
