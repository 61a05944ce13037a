// The sounds the program ships (the source tree's assets/sounds; a teacher's recording dropped in
// later is not held to this) tell every letter from every other, all sound equally loud, and the
// cues are heard on small speakers.

#include "content/LetterCatalogue.h"
#include "tests/assets/SoundMeasures.h"
#include "tests/support/wave/WaveReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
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

// A pair the stand-in synthesis cannot separate, from indistinct-letter-sounds.txt.
struct IndistinctPair {
    LetterNumber first;
    LetterNumber second;
    std::string why;
};

// The list's pairs; a line that is neither a comment nor a pair of two letters fails the test.
std::vector<IndistinctPair> indistinctPairs() {
    std::ifstream in(LEMBER_INDISTINCT_SOUNDS_LIST);
    EXPECT_TRUE(in) << LEMBER_INDISTINCT_SOUNDS_LIST;
    std::vector<IndistinctPair> pairs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream fields(line);
        IndistinctPair pair{};
        char slash = 0;
        fields >> pair.first >> slash >> pair.second;
        std::getline(fields >> std::ws, pair.why);
        const bool wellFormed = fields.eof() && slash == '/' && lember::isLetter(pair.first) &&
                                lember::isLetter(pair.second) && pair.first < pair.second &&
                                !pair.why.empty();
        EXPECT_TRUE(wellFormed) << "not a pair with its reason: " << line;
        if (wellFormed) {
            pairs.push_back(pair);
        }
    }
    return pairs;
}

std::string pairName(LetterNumber first, LetterNumber second) {
    return std::string(lember::findLetter(first)->letterText) + " / " +
           std::string(lember::findLetter(second)->letterText) + " (" + std::to_string(first) +
           "/" + std::to_string(second) + ")";
}

// Every two of the 60 letters, 1770 pairs, lie apart, or stand on the list with the reason the
// synthesiser cannot separate them. Each file's frames are taken once, so the pairs cost only
// their alignment.
TEST(ShippedLetterSounds, EveryTwoLettersDifferInSpectrumOverTimeOrAreListed) {
    const std::vector<IndistinctPair> listed = indistinctPairs();
    std::cout << "Letter pairs the stand-in sounds cannot separate: " << listed.size() << "\n";
    for (const IndistinctPair& pair : listed) {
        std::cout << "  " << pairName(pair.first, pair.second) << ": " << pair.why << "\n";
    }
    std::vector<lember::test::MelFrames> frames;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        frames.push_back(lember::test::logMelFrames(shippedLetter(letter.number)));
    }
    struct Measured {
        double distance;
        LetterNumber first;
        LetterNumber second;
    };
    std::vector<Measured> measured;
    for (LetterNumber first = 1; first <= lember::kLetterCount; ++first) {
        for (LetterNumber second = first + 1; second <= lember::kLetterCount; ++second) {
            measured.push_back(
                {lember::test::alignedSpectralDistance(frames[std::size_t(first - 1)],
                                                       frames[std::size_t(second - 1)]),
                 first, second});
        }
    }
    ASSERT_EQ(measured.size(), 1770u);
    for (const Measured& pair : measured) {
        const bool onTheList = std::any_of(listed.begin(), listed.end(), [&](const auto& entry) {
            return entry.first == pair.first && entry.second == pair.second;
        });
        if (onTheList) {
            EXPECT_LE(pair.distance, kDistinctDb)
                << pairName(pair.first, pair.second) << " now lies " << pair.distance
                << " dB apart: take it off the list";
        } else {
            EXPECT_GT(pair.distance, kDistinctDb) << pairName(pair.first, pair.second);
        }
    }
    std::sort(measured.begin(), measured.end(),
              [](const Measured& a, const Measured& b) { return a.distance < b.distance; });
    std::cout << "The closest pairs:";
    for (std::size_t i = 0; i < 5; ++i) {
        std::cout << " " << pairName(measured[i].first, measured[i].second) << " " << std::fixed
                  << std::setprecision(2) << measured[i].distance << " dB;";
    }
    std::cout << "\n";
}

double lettersMedianAWeightedDbfs() {
    std::vector<double> levels;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        levels.push_back(lember::test::aWeightedDbfs(shippedLetter(letter.number)));
    }
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() / 2];
}

// The letters and both cues sound equally loud: A-weighted, as the ear and small speakers hear
// them, every file within 1.5 dB of the median. Before, by plain RMS within 3 dB, У, Ю and И
// were 3.4, 3.3 and 2.1 dB (A-weighted) under the letters' median.
TEST(ShippedSounds, AllSixtyTwoFilesAreWithinOneAndAHalfDecibelsOfTheirMedianLoudness) {
    std::vector<std::pair<std::string, double>> levels;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const std::string name = lember::soundFileName(letter.number);
        levels.emplace_back(name, lember::test::aWeightedDbfs(shippedSound(name)));
    }
    for (const char* cue : {"1Error2.wav", "1Error.wav"}) {
        levels.emplace_back(cue, lember::test::aWeightedDbfs(shippedSound(cue)));
    }
    ASSERT_EQ(levels.size(), 62u);
    std::vector<double> sorted;
    sorted.reserve(levels.size());
    for (const auto& [name, level] : levels) {
        sorted.push_back(level);
    }
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[30] + sorted[31]) / 2;
    std::cout << "Median loudness of the 62 files: " << std::fixed << std::setprecision(2) << median
              << " dB (A-weighted, dBFS); from " << sorted.front() << " to " << sorted.back()
              << "\n";
    for (const auto& [name, level] : levels) {
        EXPECT_NEAR(level, median, 1.5) << name;
    }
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
