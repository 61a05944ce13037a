/*
 * Tests how sound files are named and found. isSoundFileName admits only the 62 names listed by
 * soundFileNames. readSoundFile looks a name up through PinnedFolders: a SoundFolders list fixed
 * against the working directory at the moment it is built. The fixture makes a work folder and a
 * share folder inside a TempFolder and searches them in that order. A lookup gives nullopt when no
 * folder has the name; otherwise it gives the first folder holding it, together with the file's
 * bytes or a refusal.
 */
#include "sound/SoundLookup.h"

#include "content/SoundFiles.h"
#include "tests/sound/FileSystemCases.h"
#include "tests/sound/TempFolder.h"
#include "trainer/SoundSearchOrder.h"

#include <gtest/gtest.h>
#include <set>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lember {
namespace {

TEST(SoundFileName, AcceptsTheProgramsSixtyTwoNamesOnly) {
    const auto& names = soundFileNames();
    // Putting the names in a set checks both the count and that none is repeated.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 62u);
    for (const std::string& name : names) {
        EXPECT_TRUE(isSoundFileName(name)) << name;
    }
    // The order is 1z1 to 1z60 at indices 0 to 59, then the two error sounds.
    EXPECT_EQ(names.front(), "1z1.wav");
    EXPECT_EQ(names[59], "1z60.wav");
    EXPECT_EQ(names[60], "1Error2.wav");
    EXPECT_EQ(names[61], "1Error.wav");
    using namespace std::string_view_literals;
    // Rejected names include numbers just outside 1 to 60, a leading zero, changed letter case,
    // surrounding space or dots, any path separator or parent step, and an embedded zero byte. The
    // sv suffix keeps that zero byte inside the view.
    for (const std::string_view name :
         {""sv, "."sv, ".."sv, "1z0.wav"sv, "1z61.wav"sv, "1z01.wav"sv, "1Z1.wav"sv, "1z1.WAV"sv,
          "1z1.wav "sv, "1Error3.wav"sv, "../1z1.wav"sv, "..1z1.wav"sv, "/1z1.wav"sv,
          "sounds/1z1.wav"sv, "1z1.wav/"sv, "1z1.wav\\"sv, "1z1.wav\0.txt"sv, "1z1.wav.."sv}) {
        EXPECT_FALSE(isSoundFileName(name)) << '"' << name << '"';
    }
}

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class SoundLookup : public testing::Test {
protected:
    TempFolder root_;
    // Members are initialised in declaration order. root_ therefore exists before make is called
    // on it, and folders_ sees both paths already made; reordering these members would break that.
    std::filesystem::path work_ = root_.make("work");
    std::filesystem::path share_ = root_.make("share");
    SoundFolders folders_{{work_, share_}};

    // The default limit of 1000 bytes is far above the few bytes the tests write.
    std::optional<FoundSoundFile> read(std::string_view name, std::size_t maxBytes = 1000) const {
        return readSoundFile(name, PinnedFolders(folders_), maxBytes);
    }
};

// The program's own order: a recording in the working directory is heard in place of the
// program's, and the program's is heard where the working directory has none.
TEST_F(SoundLookup, LooksInTheWorkingDirectoryBeforeTheSoundFolder) {
    TempFolder::write(work_ / "1z7.wav", "w");
    TempFolder::write(share_ / "1z7.wav", "s");
    TempFolder::write(share_ / "1z8.wav", "s");
    const WorkingDirectory restore;
    std::filesystem::current_path(work_);
    // Built after the change of directory, so pinning fixes work_ as the working-directory entry,
    // searched ahead of share_.
    const PinnedFolders program(SoundFolders{soundSearchOrder(share_)});

    const auto first = readSoundFile("1z7.wav", program, 1000);
    ASSERT_TRUE(first && first->bytes);
    EXPECT_EQ(text(*first->bytes), "w");
    const auto second = readSoundFile("1z8.wav", program, 1000);
    ASSERT_TRUE(second && second->bytes);
    EXPECT_EQ(second->place, share_);
    // Neither folder has 1z9.wav, so the lookup gives nullopt rather than a refusal.
    EXPECT_EQ(readSoundFile("1z9.wav", program, 1000), std::nullopt);
}

TEST_F(SoundLookup, NeverLooksUpANameOutsideTheProgramsOwn) {
    TempFolder::write(work_ / "1z1.wav", "w");
    const std::filesystem::path nested = root_.make("work/sub");
    TempFolder::write(nested / "1z1.wav", "w");
    TempFolder::write(root_.make("other") / "1z1.wav", "o");
    // Each of these would name a real file if joined to work_. Rejecting all of them shows that
    // names are checked before any folder is touched; 1z61 is rejected as out of range.
    for (const char* name : {"../other/1z1.wav", "sub/1z1.wav", "1z1.wav/", "1z61.wav"}) {
        EXPECT_EQ(read(name), std::nullopt) << name;
    }
    const std::string absolute = (work_ / "1z1.wav").string();
    // An absolute path to an existing file is refused in the same way.
    EXPECT_EQ(read(absolute), std::nullopt);
}

TEST_F(SoundLookup, ReadsAWholeFileUpToTheLimitAndRefusesALargerOne) {
    // The limit is inclusive: 100 bytes against a limit of 100 are read, and 101 are refused.
    TempFolder::write(work_ / "1z1.wav", std::string(100, 'a'));
    TempFolder::write(work_ / "1z2.wav", std::string(101, 'a'));
    TempFolder::write(share_ / "1z2.wav", "s");
    const auto small = read("1z1.wav", 100);
    ASSERT_TRUE(small && small->bytes);
    EXPECT_EQ(small->bytes->size(), 100u);
    // Found, and refused: the smaller file of that name in the next folder is not used instead.
    const auto large = read("1z2.wav", 100);
    ASSERT_TRUE(large);
    // Lookup stops at the first folder that has the name, even though that file is then refused.
    EXPECT_EQ(large->place, work_);
    ASSERT_FALSE(large->bytes);
    EXPECT_EQ(large->bytes.refusal(), "larger than 100 bytes");
}

TEST_F(SoundLookup, ARelativeFolderIsTheOneUnderTheWorkingDirectoryOfThePinning) {
    TempFolder::write(work_ / "1z1.wav", "w");
    TempFolder::write(share_ / "1z1.wav", "s");
    const WorkingDirectory restore;
    std::filesystem::current_path(work_);
    // "." is resolved while work_ is current. describe gives that folder's canonical path, and
    // share_, never pinned here, is shown as given.
    const PinnedFolders pinned(SoundFolders{{"."}});
    EXPECT_EQ(pinned.describe("."), std::filesystem::canonical(work_).string());
    EXPECT_EQ(pinned.describe(share_), share_.string());
    // Changing directory after pinning does not move the pinned folder, so the file is still read
    // from work_.
    std::filesystem::current_path(share_);
    const auto file = readSoundFile("1z1.wav", pinned, 1000);
    ASSERT_TRUE(file && file->bytes);
    EXPECT_EQ(text(*file->bytes), "w");
}

#ifdef _WIN32
// An installed copy's folder can lie deeper than Windows's usual limit of 260 characters.
TEST_F(SoundLookup, ReadsFromAFolderWhosePathIsLongerThanTheUsualLimit) {
    std::filesystem::path deep = share_;
    std::wstring made = L"\\\\?\\" + share_.wstring();
    while (deep.native().size() <= MAX_PATH + 40) {
        const std::wstring step(50, L'd');
        deep /= step;
        made += L"\\" + step;
        ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr)) << GetLastError();
    }
    TempFolder::write(std::filesystem::path(made + L"\\1z3.wav"), "deep");
    const auto found = readSoundFile("1z3.wav", PinnedFolders(SoundFolders{{deep}}), 1000);
    ASSERT_TRUE(found && found->bytes);
    EXPECT_EQ(text(*found->bytes), "deep");
}
#endif

} // namespace
} // namespace lember
