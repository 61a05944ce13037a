// The sounds the program ships (the source tree's assets/sounds; a teacher's recording dropped in
// later is not held to this) tell apart the letters a child could take for one another, and the
// cues are heard on small speakers at the letters' loudness.

#include "content/LetterCatalogue.h"
#include "tests/assets/SoundMeasures.h"
#include "tests/support/wave/WaveReader.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

using lember::LetterNumber;
using lember::test::PcmWave;

PcmWave shippedSound(const std::string& name) {
    std::string error;
    const auto wave =
        lember::test::readPcmWave(std::string(LEMBER_ASSETS_SOURCE_DIR) + "/sounds/" + name, error);
    EXPECT_TRUE(wave.has_value()) << name << ": " << error;
    return wave.value_or(PcmWave{});
}

PcmWave shippedLetter(LetterNumber number) {
    return shippedSound(lember::soundFileName(number));
}

// Two letter sounds closer than this, by alignedSpectralDistance, are taken for one sound. It was
// chosen on the files shipped before the letters were re-made (dB):
//   heard as one sound: Ы/Ӏ 1.20 (the stop had been trimmed away), А/Э 1.54 (one vowel),
//   Е/Я 1.12 (length only);
//   minimal pairs heard apart: Х/Хъ 3.66, П/ПӀ 4.17, Т/ТӀ 4.99;
//   one syllable against itself said 5 pitch steps higher, or at 115 instead of 130 words a
//   minute: [ə] 1.52 and 1.54, [sə] 2.20.
// 3 dB lies above every rendering of one sound and under every pair a listener tells apart. Ж/Л
// (3.35 then) passed as well: its fault, Ж's friction under an [l], is heard more than measured.
constexpr double kDistinctDb = 3.0;

struct ConfusablePair {
    LetterNumber first;
    LetterNumber second;
    const char* letters;
};

// Minimal pairs: a stop or not, long or short, central or open, lateral or not, velar or uvular,
// plain or ejective, plain or labialised.
constexpr ConfusablePair kConfusablePairs[] = {
    {53, 59, "Ы/Ӏ"},   {53, 60, "Ы/Ӏу"},   {59, 60, "Ӏ/Ӏу"},   {1, 2, "А/Э"},
    {2, 56, "Э/Э"},    {12, 58, "Е/Я"},    {14, 27, "Ж/Л"},    {27, 28, "Л/Лъ"},
    {28, 29, "Лъ/ЛӀ"}, {5, 7, "Г/Гъ"},     {42, 45, "Х/Хъ"},   {42, 44, "Х/Хь"},
    {44, 45, "Хь/Хъ"}, {23, 25, "Къ/Кхъ"}, {19, 21, "К/КӀ"},   {33, 34, "П/ПӀ"},
    {37, 38, "Т/ТӀ"},  {40, 41, "Ф/ФӀ"},   {47, 48, "Ц/ЦӀ"},   {51, 52, "Щ/ЩӀ"},
    {50, 51, "Ш/Щ"},   {14, 15, "Ж/Жь"},   {5, 6, "Г/Гу"},     {7, 8, "Гъ/Гъу"},
    {19, 20, "К/Ку"},  {21, 22, "КӀ/КӀу"}, {23, 24, "Къ/Къу"}, {25, 26, "Кхъ/Кхъу"},
    {42, 43, "Х/Ху"},  {45, 46, "Хъ/Хъу"},
};

TEST(ShippedLetterSounds, LettersAChildCouldConfuseDifferInSpectrumOverTime) {
    for (const ConfusablePair& pair : kConfusablePairs) {
        const double distance = lember::test::alignedSpectralDistance(shippedLetter(pair.first),
                                                                      shippedLetter(pair.second));
        EXPECT_GT(distance, kDistinctDb)
            << pair.letters << " (" << pair.first << "/" << pair.second << ")";
    }
}

double lettersMedianAWeightedDbfs() {
    std::vector<double> levels;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        levels.push_back(lember::test::aWeightedDbfs(shippedLetter(letter.number)));
    }
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() / 2];
}

// Small speakers give little below 300 Hz; the wrong answer must still be heard on them, softly.
// Before: 1.4 % of its energy in the band, 7.2 dB (A-weighted) under the letters.
TEST(ShippedCues, WrongCueLiesMostlyBetween300HzAnd4kHzAndIsNoLouderThanTheLetters) {
    const PcmWave wrong = shippedSound("1Error.wav");
    EXPECT_GT(lember::test::bandEnergyShare(wrong, 300, 4000), 0.5);
    EXPECT_LE(lember::test::aWeightedDbfs(wrong), lettersMedianAWeightedDbfs() + 1.0);
}

// Loudness as A-weighted level: the cue is a high chime and the letters carry much of their
// energy at the voice's pitch, near 100 Hz, which the ear and small speakers make little of.
// Before: 4.6 dB above the letters; 2.1 dB above by plain RMS, which the chime now is 2.5 dB under.
TEST(ShippedCues, RightCueIsAsLoudAsTheLetters) {
    EXPECT_NEAR(lember::test::aWeightedDbfs(shippedSound("1Error2.wav")),
                lettersMedianAWeightedDbfs(), 1.0);
}

TEST(ShippedCues, RightAndWrongCuesSoundApart) {
    EXPECT_GT(lember::test::alignedSpectralDistance(shippedSound("1Error2.wav"),
                                                    shippedSound("1Error.wav")),
              kDistinctDb);
}

// The measures themselves, on sounds whose answer is known: tones faded in and out over 10 ms, as
// the letter files are.
PcmWave tone(double hz, double seconds, int leadingSilence = 0) {
    PcmWave wave{1, 22050, 16, std::vector<std::int16_t>(std::size_t(leadingSilence))};
    const auto count = std::size_t(seconds * wave.sampleRate);
    const auto fade = std::size_t(0.01 * wave.sampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(count - i) / fade});
        const double value =
            0.5 * envelope * std::sin(2 * std::numbers::pi * hz * double(i) / wave.sampleRate);
        wave.samples.push_back(std::int16_t(std::lround(value * 32767)));
    }
    return wave;
}

TEST(SpectralMeasures, SilenceAtTheEndsDoesNotCountButADifferentSoundDoes) {
    const PcmWave a = tone(440, 0.3);
    EXPECT_DOUBLE_EQ(lember::test::alignedSpectralDistance(a, a), 0);
    EXPECT_LT(lember::test::alignedSpectralDistance(a, tone(440, 0.3, 4410)), 0.5);
    EXPECT_GT(lember::test::alignedSpectralDistance(a, tone(880, 0.3)), kDistinctDb);
}

TEST(SpectralMeasures, BandShareAndWeightedLevelOfPureTones) {
    EXPECT_GT(lember::test::bandEnergyShare(tone(1000, 0.5), 300, 4000), 0.99);
    EXPECT_LT(lember::test::bandEnergyShare(tone(150, 0.5), 300, 4000), 0.01);
    // A half-scale sine is -9 dBFS; A-weighting leaves 1 kHz as it is and lowers 100 Hz by 19 dB.
    EXPECT_NEAR(lember::test::aWeightedDbfs(tone(1000, 0.5)), -9.0, 0.3);
    EXPECT_NEAR(lember::test::aWeightedDbfs(tone(100, 0.5)), -9.0 - 19.1, 1.0);
}

} // namespace
