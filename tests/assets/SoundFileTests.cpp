// The 62 wave files the program plays are in the build's sound folder: plain 16-bit mono PCM,
// audible, of a sensible length, every letter different and all letters about equally loud.

#include "content/LetterCatalogue.h"
#include "sound/WaveFile.h"
#include "tests/assets/WaveReader.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using lember::test::PcmWave;
using lember::test::ReadPcmWave;

std::string SoundPath(const std::string& name) {
    return std::string(LEMBER_BUILD_DATA_DIR) + "/sounds/" + name;
}

PcmWave ReadOrFail(const std::string& name) {
    std::string error;
    const auto wave = ReadPcmWave(SoundPath(name), error);
    EXPECT_TRUE(wave.has_value()) << name << ": " << error;
    return wave.value_or(PcmWave{});
}

void ExpectPlayable(const std::string& name, const PcmWave& wave, double shortest, double longest) {
    SCOPED_TRACE(name);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_TRUE(wave.sampleRate == 22050 || wave.sampleRate == 44100) << wave.sampleRate;
    EXPECT_GE(wave.Seconds(), shortest);
    EXPECT_LE(wave.Seconds(), longest);
    EXPECT_GT(wave.PeakDbfs(), -12.0) << "too quiet to hear";
    EXPECT_GT(wave.RmsDbfs(), -35.0) << "mostly silence";
}

TEST(LetterSounds, EveryLetterHasAPlayableFileOfSensibleLength) {
    for (const lember::LetterEntry& letter : lember::AllLetters()) {
        const std::string name = lember::SoundFileName(letter.Number);
        ExpectPlayable(name, ReadOrFail(name), 0.2, 2.5);
    }
}

TEST(LetterSounds, NoTwoLettersSoundTheSame) {
    std::map<std::vector<std::int16_t>, lember::LetterNumber> seen;
    for (const lember::LetterEntry& letter : lember::AllLetters()) {
        const PcmWave wave = ReadOrFail(lember::SoundFileName(letter.Number));
        const auto [where, inserted] = seen.emplace(wave.samples, letter.Number);
        EXPECT_TRUE(inserted) << "letters " << where->second << " and " << letter.Number;
    }
}

TEST(LetterSounds, AllLettersAreWithinThreeDecibelsOfTheirMedianLoudness) {
    std::vector<double> levels;
    for (const lember::LetterEntry& letter : lember::AllLetters()) {
        levels.push_back(ReadOrFail(lember::SoundFileName(letter.Number)).RmsDbfs());
    }
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_NEAR(levels[i], median, 3.0) << "letter " << i + 1;
    }
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AllSounds, TheProgramsOwnReaderAcceptsEveryFile) {
    std::vector<std::string> names = {"1Error.wav", "1Error2.wav"};
    for (const lember::LetterEntry& letter : lember::AllLetters()) {
        names.push_back(lember::SoundFileName(letter.Number));
    }
    for (const std::string& name : names) {
        const auto clip = lember::ParseWave(FileBytes(SoundPath(name)));
        ASSERT_TRUE(clip.has_value()) << name;
        EXPECT_EQ(clip->Channels, 1) << name;
        EXPECT_GT(clip->Frames(), 0u) << name;
    }
}

TEST(CueSounds, RightCueIsShortAndAudible) {
    ExpectPlayable("1Error2.wav", ReadOrFail("1Error2.wav"), 0.2, 1.0);
}

// The wrong cue plays synchronously and holds the window while it lasts.
TEST(CueSounds, WrongCueIsAudibleAndEndsWithinSevenTenthsOfASecond) {
    ExpectPlayable("1Error.wav", ReadOrFail("1Error.wav"), 0.2, 0.7);
}

TEST(CueSounds, CuesDifferFromEachOtherAndFromEveryLetter) {
    const PcmWave right = ReadOrFail("1Error2.wav");
    const PcmWave wrong = ReadOrFail("1Error.wav");
    EXPECT_NE(right.samples, wrong.samples);
    for (const lember::LetterEntry& letter : lember::AllLetters()) {
        const PcmWave wave = ReadOrFail(lember::SoundFileName(letter.Number));
        EXPECT_NE(wave.samples, right.samples) << letter.Number;
        EXPECT_NE(wave.samples, wrong.samples) << letter.Number;
    }
}

} // namespace
