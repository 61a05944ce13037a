// The files a voice is made of: its card, the atomic writes, the user's folders and settings.

#include "sound/AtomicFile.h"
#include "sound/PathText.h"
#include "sound/SoundLookup.h"
#include "sound/UserFolders.h"
#include "sound/VoiceShelf.h"
#include "tests/sound/FullDisk.h"
#include "tests/sound/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace lember {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Only direct entries are listed, so a temporary file left beside the target would show up. The
// names are sorted because directory_iterator gives no order.
std::vector<std::string> folderContents(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacesAFileWhole) {
    TempFolder root;
    const auto file = root.path() / "1z3.wav";
    // A falsy Failure means success. The second write must replace the first, and no other file
    // may remain in the folder.
    EXPECT_FALSE(writeFileAtomically(file, bytesOf("first")));
    EXPECT_FALSE(writeFileAtomically(file, bytesOf("second")));
    EXPECT_EQ(folderContents(root.path()), std::vector<std::string>{"1z3.wav"});
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
}

TEST(AtomicFile, SaysWhichFileAndWhyWhenTheFolderIsMissing) {
    TempFolder root;
    // The parent folder gone does not exist, and the sentence names only the file's own name in
    // guillemets.
    const Failure failure = writeFileAtomically(root.path() / "gone" / "1z3.wav", bytesOf("x"));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("«1z3.wav»"), std::string::npos) << *failure;
    EXPECT_NE(failure->find("нет такой папки"), std::string::npos) << *failure;
}

#ifndef _WIN32
TEST(AtomicFile, LeavesTheOldFileAndNoTraceWhenTheDiskFills) {
    TempFolder root;
    const auto file = root.path() / "1z3.wav";
    ASSERT_FALSE(writeFileAtomically(file, bytesOf("kept")));
    Failure failure;
    {
        const FullDisk full(1000);
        failure = writeFileAtomically(file, Bytes(5000, 1));
    }
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("«1z3.wav»"), std::string::npos) << *failure;
    // The failed write leaves the old bytes and no temporary file beside them.
    EXPECT_EQ(folderContents(root.path()), std::vector<std::string>{"1z3.wav"});
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}
#endif

TEST(VoiceName, IsAFolderNameOnEveryPlatform) {
    for (const char* good : {"Мадина", "Бабушка Фатимат", "Голос 2", "a.b"}) {
        EXPECT_FALSE(voiceNameFault(good)) << good;
    }
    // The bad names are an empty name, dot names, separators of either platform, a drive prefix, a
    // reserved character, a trailing dot or space, a leading space, device names in any case or
    // with an extension, and control characters.
    for (const char* bad :
         {"", ".", "..", ".hidden", "a/b", "a\\b", "..\\a", "C:", "a?", "end.", " lead", "trail ",
          "CON", "nul.txt", "Lpt1", "tab\there", "line\nbreak"}) {
        EXPECT_TRUE(voiceNameFault(bad)) << '"' << bad << '"';
    }
    // A 65-byte name is refused even though it is otherwise plain.
    EXPECT_TRUE(voiceNameFault(std::string(65, 'a')));
}

TEST(UserFolders, FollowThePlatformsRules) {
    using Environment = std::map<std::string, std::string>;
    // Wraps a map as the variable lookup that userFolders takes. An absent key gives nullopt, so
    // the test never reads the real environment.
    const auto folders = [](const Environment& environment) {
        return userFolders([&](const char* name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            return found != environment.end() ? std::optional(found->second) : std::nullopt;
        });
    };
#ifdef _WIN32
    const UserFolders windows = folders({{"APPDATA", "C:\\Users\\Мадина\\AppData\\Roaming"}});
    EXPECT_EQ(windows.voices, pathFromText("C:\\Users\\Мадина\\AppData\\Roaming\\lember\\voices"));
    EXPECT_EQ(windows.settings,
              pathFromText("C:\\Users\\Мадина\\AppData\\Roaming\\lember\\settings.txt"));
    // With no variables set, the paths come back empty rather than guessed.
    EXPECT_TRUE(folders({}).voices.empty());
#else
    const UserFolders home = folders({{"HOME", "/home/madina"}});
    EXPECT_EQ(home.voices, "/home/madina/.local/share/lember/voices");
    EXPECT_EQ(home.settings, "/home/madina/.config/lember/settings.txt");
    const UserFolders xdg = folders(
        {{"HOME", "/home/madina"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/config"}});
    EXPECT_EQ(xdg.voices, "/data/lember/voices");
    EXPECT_EQ(xdg.settings, "/config/lember/settings.txt");
    // A relative XDG folder is ignored, as the XDG rules say.
    EXPECT_EQ(folders({{"HOME", "/home/madina"}, {"XDG_DATA_HOME", "data"}}).voices,
              "/home/madina/.local/share/lember/voices");
    EXPECT_TRUE(folders({}).voices.empty());
    // A HOME that is set but empty counts the same as none.
    EXPECT_TRUE(folders({{"HOME", ""}}).settings.empty());
#endif
}

TEST(Settings, RememberTheChosenVoiceInAFileMadeOnlyWhenChosen) {
    TempFolder root;
    const auto settings = root.path() / "config" / "lember" / "settings.txt";
    // Reading a missing settings file gives no voice and must not create the config folders.
    EXPECT_EQ(readChosenVoice(settings), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(root.path() / "config"));
    // Writing creates the missing parents. Writing nullopt afterwards clears the choice.
    EXPECT_FALSE(writeChosenVoice(settings, "Мадина"));
    EXPECT_EQ(readChosenVoice(settings), "Мадина");
    EXPECT_FALSE(writeChosenVoice(settings, std::nullopt));
    EXPECT_EQ(readChosenVoice(settings), std::nullopt);
    // A name with .. is refused, and so is an empty settings path.
    EXPECT_TRUE(writeChosenVoice(settings, "../escape"));
    EXPECT_TRUE(writeChosenVoice({}, "Мадина"));
}

TEST(Settings, AGarbledFileChoosesNoVoice) {
    TempFolder root;
    const auto settings = root.path() / "settings.txt";
    for (const std::string& contents :
         {std::string("voice=../../etc\n"), std::string("voice=\x1B[2J\n"), std::string("nonsense"),
          std::string(10000, 'x'), std::string("voice=")}) {
        TempFolder::write(settings, contents);
        // The 10000-byte case would flood the message, so only its first 20 characters are shown.
        EXPECT_EQ(readChosenVoice(settings), std::nullopt) << contents.substr(0, 20);
    }
    // Other keys are passed over, and the CRLF is trimmed from the value.
    TempFolder::write(settings, "other=1\r\nvoice=Мадина\r\n");
    EXPECT_EQ(readChosenVoice(settings), "Мадина");
}

TEST(SoundFoldersWithVoice, AreTheWorkingDirectoryThenTheChosenVoiceThenTheOwnSounds) {
    TempFolder root;
    // The voices folder does not exist yet, so at first only the working directory and the own
    // sounds are used.
    const UserFolders user{root.path() / "voices", root.path() / "settings.txt"};
    const auto own = root.make("own");
    const SoundFolders ownOnly{{".", own}};
    EXPECT_EQ(soundFoldersWithVoice(own, user).places, ownOnly.places);

    VoiceShelf shelf(user.voices);
    ASSERT_FALSE(shelf.create("Мадина", {}));
    ASSERT_FALSE(writeChosenVoice(user.settings, "Мадина"));
    // Once the voice is made and chosen, its folder sits between the working directory and the own
    // sounds.
    const std::vector<std::filesystem::path> withVoice = {".", shelf.voiceFolder("Мадина"), own};
    EXPECT_EQ(soundFoldersWithVoice(own, user).places, withVoice);

    // An incomplete voice speaks what it has; the own sounds speak the rest.
    ASSERT_FALSE(
        shelf.keep("Мадина", "1z23.wav", WaveClip{22050, 1, {0.5f}}, SoundSource::Recorded));
    TempFolder::write(own / "1z23.wav", "own");
    TempFolder::write(own / "1z24.wav", "own");
    // The file is taken from the first place that holds it: 1z23.wav from the voice folder, ahead
    // of own, and 1z24.wav only from own.
    const PinnedFolders pinned(soundFoldersWithVoice(own, user));
    EXPECT_EQ(readSoundFile("1z23.wav", pinned, 1000)->place, shelf.voiceFolder("Мадина"));
    EXPECT_EQ(readSoundFile("1z24.wav", pinned, 1000)->place, own);

    // A voice removed, or a settings file naming none on the shelf, leaves the own sounds.
    ASSERT_FALSE(shelf.remove("Мадина"));
    EXPECT_EQ(soundFoldersWithVoice(own, user).places, ownOnly.places);
    // An empty voices folder in UserFolders also falls back to the own sounds.
    EXPECT_EQ(soundFoldersWithVoice(own, {{}, user.settings}).places, ownOnly.places);
}

} // namespace
} // namespace lember
