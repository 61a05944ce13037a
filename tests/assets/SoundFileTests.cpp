// The 62 wave files the program plays are in the build's sound folder: plain 16-bit mono PCM,
// audible, of a sensible length and every letter different. How loud they sound, and how far apart,
// is measured on the shipped files in ConfusableSoundTests.cpp.

#include "content/LetterCatalogue.h"
#include "content/SoundFiles.h"
#include "sound/WaveFile.h"
#include "tests/support/wave/WaveReader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using lember::test::PcmWave;
using lember::test::readPcmWave;

// Joins the sound folder's path; LEMBER_BUILD_DATA_DIR is a string literal set at build time, so
// the path is fixed when the tests are compiled.
std::string soundPath(const std::string& name) {
    return std::string(LEMBER_BUILD_DATA_DIR) + "/sounds/" + name;
}

// A read failure is recorded as a non-fatal failure that carries the reader's error text. The test
// then goes on with a default PcmWave instead of stopping, so one bad file does not hide checks on
// the others.
PcmWave readOrFail(const std::string& name) {
    std::string error;
    const auto wave = readPcmWave(soundPath(name), error);
    EXPECT_TRUE(wave.has_value()) << name << ": " << error;
    return wave.value_or(PcmWave{});
}

// SCOPED_TRACE adds the file name to every failure below it. Both loudness checks are needed: a
// single click can lift the peak above -12 dBFS in a file that is otherwise silent, and only the
// RMS floor of -35 dBFS catches that.
void expectPlayable(const std::string& name, const PcmWave& wave, double shortest, double longest) {
    SCOPED_TRACE(name);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_TRUE(wave.sampleRate == 22050 || wave.sampleRate == 44100) << wave.sampleRate;
    EXPECT_GE(wave.seconds(), shortest);
    EXPECT_LE(wave.seconds(), longest);
    EXPECT_GT(wave.peakDbfs(), -12.0) << "too quiet to hear";
    EXPECT_GT(wave.rmsDbfs(), -35.0) << "mostly silence";
}

// Each name comes from soundFileName, so this fails if a catalogue row names a missing file as
// well as if a recording is bad.
TEST(LetterSounds, EveryLetterHasAPlayableFileOfSensibleLength) {
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const std::string name = lember::soundFileName(letter.number);
        expectPlayable(name, readOrFail(name), 0.2, 2.5);
    }
}

TEST(LetterSounds, NoTwoLettersSoundTheSame) {
    // The key is the whole sample vector, so only identical sample data collides. emplace refuses
    // a key that is already present, and `where` then points at the letter that first had those
    // samples.
    std::map<std::vector<std::int16_t>, lember::LetterNumber> seen;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const PcmWave wave = readOrFail(lember::soundFileName(letter.number));
        const auto [where, inserted] = seen.emplace(wave.samples, letter.number);
        EXPECT_TRUE(inserted) << "letters " << where->second << " and " << letter.number;
    }
}

// Reads the file as raw bytes, unparsed. A file that cannot be opened gives an empty vector here
// rather than an error.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses the program's own parser rather than the test reader. A file the test reader accepts but
// the player refuses still fails. ASSERT stops at the first refusal because `clip` cannot be
// dereferenced after it.
TEST(AllSounds, TheProgramsOwnReaderAcceptsEveryFile) {
    for (const std::string& name : lember::soundFileNames()) {
        const auto clip = lember::parseWave(fileBytes(soundPath(name)));
        ASSERT_TRUE(clip) << name << ": " << clip.refusal().reason;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_GT(clip->frames(), 0u) << name;
    }
}

// The right cue may last at most 1 s, while a letter may last 2.5 s.
TEST(CueSounds, RightCueIsShortAndAudible) {
    const std::string right(lember::kRightCueFile);
    expectPlayable(right, readOrFail(right), 0.2, 1.0);
}

// The wrong cue plays synchronously and holds the window while it lasts.
TEST(CueSounds, WrongCueIsAudibleAndEndsWithinSevenTenthsOfASecond) {
    const std::string wrong(lember::kWrongCueFile);
    expectPlayable(wrong, readOrFail(wrong), 0.2, 0.7);
}

// Comparing whole sample vectors means a change of a single sample already makes two files count
// as different.
TEST(CueSounds, CuesDifferFromEachOtherAndFromEveryLetter) {
    const PcmWave right = readOrFail(std::string(lember::kRightCueFile));
    const PcmWave wrong = readOrFail(std::string(lember::kWrongCueFile));
    EXPECT_NE(right.samples, wrong.samples);
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const PcmWave wave = readOrFail(lember::soundFileName(letter.number));
        EXPECT_NE(wave.samples, right.samples) << letter.number;
        EXPECT_NE(wave.samples, wrong.samples) << letter.number;
    }
}

} // namespace
