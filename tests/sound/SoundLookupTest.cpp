#include "sound/SoundLookup.h"

#include "tests/sound/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace lember {
namespace {

TEST(SoundFileName, AcceptsTheProgramsSixtyTwoNamesOnly) {
    for (const char* name :
         {"1z1.wav", "1z9.wav", "1z10.wav", "1z60.wav", "1Error.wav", "1Error2.wav"}) {
        EXPECT_TRUE(isSoundFileName(name)) << name;
    }
    using namespace std::string_view_literals;
    for (const std::string_view name :
         {""sv, "."sv, ".."sv, "1z0.wav"sv, "1z61.wav"sv, "1z01.wav"sv, "1Z1.wav"sv, "1z1.WAV"sv,
          "1z1.wav "sv, "1Error3.wav"sv, "../1z1.wav"sv, "..1z1.wav"sv, "/1z1.wav"sv,
          "sounds/1z1.wav"sv, "1z1.wav/"sv, "1z1.wav\\"sv, "1z1.wav\0.txt"sv, "1z1.wav.."sv}) {
        EXPECT_FALSE(isSoundFileName(name)) << '"' << name << '"';
    }
}

class SoundLookup : public testing::Test {
protected:
    TempFolder root_;
    std::filesystem::path work_ = root_.make("work");
    std::filesystem::path share_ = root_.make("share");
    SoundFolders folders_{{work_, share_}};
};

TEST_F(SoundLookup, LooksInTheWorkingDirectoryBeforeTheSoundFolder) {
    TempFolder::write(work_ / "1z7.wav", "w");
    TempFolder::write(share_ / "1z7.wav", "s");
    TempFolder::write(share_ / "1z8.wav", "s");

    EXPECT_EQ(findSoundFile("1z7.wav", folders_), work_ / "1z7.wav");
    EXPECT_EQ(findSoundFile("1z8.wav", folders_), share_ / "1z8.wav");
    EXPECT_EQ(findSoundFile("1z9.wav", folders_), std::nullopt);
}

TEST_F(SoundLookup, PassesOverAnythingThatIsNotARegularFile) {
    std::filesystem::create_directory(work_ / "1Error.wav");
    TempFolder::write(share_ / "1Error.wav", "s");
    EXPECT_EQ(findSoundFile("1Error.wav", folders_), share_ / "1Error.wav");
}

TEST_F(SoundLookup, NeverLooksUpANameOutsideTheProgramsOwn) {
    TempFolder::write(work_ / "1z1.wav", "w");
    const std::filesystem::path nested = root_.make("work/sub");
    TempFolder::write(nested / "1z1.wav", "w");
    TempFolder::write(root_.make("other") / "1z1.wav", "o");
    for (const char* name : {"../other/1z1.wav", "sub/1z1.wav", "1z1.wav/", "1z61.wav"}) {
        EXPECT_EQ(findSoundFile(name, folders_), std::nullopt) << name;
    }
    const std::string absolute = (work_ / "1z1.wav").string();
    EXPECT_EQ(findSoundFile(absolute, folders_), std::nullopt);
}

TEST_F(SoundLookup, ReadsAWholeFileUpToTheLimitAndNoMore) {
    TempFolder::write(work_ / "small", std::string(100, 'a'));
    TempFolder::write(work_ / "large", std::string(101, 'a'));
    const auto small = readSoundFile(work_ / "small", 100);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), 100u);
    EXPECT_EQ(readSoundFile(work_ / "large", 100), std::nullopt);
    EXPECT_EQ(readSoundFile(work_ / "missing", 100), std::nullopt);
    EXPECT_EQ(readSoundFile(work_, 100), std::nullopt);
}

TEST(DefaultSoundFolders, AreTheWorkingDirectoryThenTheSoundFolderBesideTheProgram) {
    const SoundFolders folders = defaultSoundFolders();
    ASSERT_EQ(folders.places.size(), 2u);
    EXPECT_EQ(folders.places[0], ".");
    EXPECT_EQ(folders.places[1], std::filesystem::path(LEMBER_TEST_SOUND_DIR).lexically_normal());
}

} // namespace
} // namespace lember
