/*
 * Tests the recording studio against a voice made on a temporary shelf, covering the row list,
 * offering, keeping and dropping takes, the warnings, import by file, and a write that fails. The
 * fixture's members are built in declaration order: the folder, then the shelf inside it, then the
 * studio, whose initialiser first creates the voice it opens. Each shelf and studio call that can
 * fail returns a value that is empty on success, which is why success is checked with EXPECT_FALSE
 * or ASSERT_FALSE. Every take comes from preparedTake, so its length and level are known.
 */
#include "sound/RecordingStudio.h"

#include "sound/WaveWriter.h"
#include "tests/sound/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace lember {
namespace {

// Sample rate of every prepared take, so the frame counts below follow from it.
constexpr int kRate = 22050;

// Half a second of room, a 0.3 s letter, half a second of room.
WaveClip preparedTake(float letter) {
    // 1.3 s at 22050 Hz is 28665 frames, each set to the faint room level 0.0005.
    WaveClip clip{kRate, 1, std::vector<float>(static_cast<std::size_t>(1.3 * kRate), 0.0005f)};
    // The letter starts at frame 11025 (0.5 s) and runs for 6615 frames (0.3 s).
    for (std::size_t i = kRate / 2; i < kRate / 2 + static_cast<std::size_t>(0.3 * kRate); ++i) {
        // A square wave whose sign flips every 50 samples, a period of 100 samples or 220.5 Hz,
        // added on top of the room level.
        clip.samples[i] += (i / 50 % 2 == 0 ? letter : -letter);
    }
    return clip;
}

// Reads the whole file so the kept take can be compared byte for byte.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Studio : public testing::Test {
protected:
    TempFolder root_;
    VoiceShelf shelf_{root_.path() / "voices"};
    // Runs during member initialisation, after shelf_ exists, so the voice is on the shelf before
    // the studio opens it.
    RecordingStudio studio_ = [this] {
        EXPECT_FALSE(shelf_.create("Мадина", {}));
        return RecordingStudio(shelf_, "Мадина");
    }();
};

TEST_F(Studio, ListsTheSixtyLettersThenTheCuesAllTheProgramsOwn) {
    // Sixty letter rows plus the two cues at indices 60 and 61.
    ASSERT_EQ(studio_.rows().size(), 62u);
    EXPECT_EQ(studio_.rows()[0].fileName, "1z1.wav");
    EXPECT_EQ(studio_.rows()[22].caption, "Къ къ");
    EXPECT_EQ(studio_.rows()[22].fileName, "1z23.wav");
    EXPECT_EQ(studio_.rows()[60].fileName, "1Error2.wav");
    EXPECT_EQ(studio_.rows()[61].fileName, "1Error.wav");
    EXPECT_EQ(studio_.done(), 0);
    EXPECT_EQ(studio_.chosen(), 0u);
}

TEST_F(Studio, KeepsATakeTrimmedAndLevelledAndMovesOn) {
    studio_.choose(22);
    const WaveClip take = preparedTake(0.05f);
    studio_.offer(take);
    ASSERT_TRUE(studio_.offered());
    EXPECT_TRUE(studio_.offered()->take.warnings.empty());
    const WaveClip kept = studio_.offered()->take.clip;
    // Trimming must cut the clip below half of its 28665 frames.
    EXPECT_LT(kept.frames(), take.frames() / 2); // the room around the letter is gone

    ASSERT_FALSE(studio_.keep());
    // The file on the shelf must be exactly the 16-bit encoding of the clip that was offered.
    EXPECT_EQ(fileBytes(shelf_.voiceFolder("Мадина") / "1z23.wav"), encodeWave16(kept));
    EXPECT_EQ(studio_.rows()[22].source, SoundSource::Recorded);
    EXPECT_EQ(studio_.done(), 1);
    EXPECT_EQ(studio_.chosen(), 23u);
    EXPECT_FALSE(studio_.offered());
}

TEST_F(Studio, AgainOrMovingDropsTheTakeAndKeepsNothing) {
    studio_.offer(preparedTake(0.05f));
    studio_.again();
    EXPECT_FALSE(studio_.offered());
    studio_.offer(preparedTake(0.05f));
    studio_.next();
    EXPECT_FALSE(studio_.offered());
    // With no take on offer, keep returns a failure and writes nothing.
    EXPECT_TRUE(studio_.keep()); // nothing on offer
    EXPECT_EQ(studio_.done(), 0);
    // Going back from row 0 stays at 0, and choose ignores 99 because it is past the last row, 61.
    studio_.previous();
    studio_.previous();
    EXPECT_EQ(studio_.chosen(), 0u);
    studio_.choose(99);
    EXPECT_EQ(studio_.chosen(), 0u);
}

TEST_F(Studio, WarnsOfAClippedTakeInWords) {
    // An amplitude of 1.0 plus the room level exceeds full scale, so the take is marked Clipped
    // and nothing else.
    studio_.offer(preparedTake(1.0f));
    ASSERT_TRUE(studio_.offered());
    ASSERT_EQ(studio_.offered()->take.warnings, std::vector<TakeWarning>{TakeWarning::Clipped});
    EXPECT_NE(takeWarningText(TakeWarning::Clipped).find("перегружена"), std::string::npos);
    for (const TakeWarning warning :
         {TakeWarning::Clipped, TakeWarning::TooQuiet, TakeWarning::TooLong}) {
        EXPECT_FALSE(takeWarningText(warning).empty());
    }
}

TEST_F(Studio, ImportsAWaveForOneLetterAndRefusesAnythingElseByName) {
    studio_.choose(4);
    // No decoder is given, so the .mp3 is refused by its name, and the failure quotes that name in
    // guillemets.
    const Failure refused =
        studio_.offerFile("letter.mp3", std::vector<std::uint8_t>{'I', 'D', '3'});
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("«letter.mp3»"), std::string::npos) << *refused;
    EXPECT_FALSE(studio_.offered());

    ASSERT_FALSE(studio_.offerFile("letter.wav", encodeWave16(preparedTake(0.05f))));
    ASSERT_FALSE(studio_.keep());
    EXPECT_EQ(studio_.rows()[4].source, SoundSource::Imported);
}

TEST_F(Studio, ATakeThatCannotBeWrittenStaysOnOffer) {
    studio_.offer(preparedTake(0.05f));
    // Removing the voice takes away the folder that keep writes into.
    ASSERT_FALSE(shelf_.remove("Мадина"));
    const Failure failure = studio_.keep();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("Мадина"), std::string::npos) << *failure;
    EXPECT_TRUE(studio_.offered());
    EXPECT_EQ(studio_.chosen(), 0u);
}

} // namespace
} // namespace lember
