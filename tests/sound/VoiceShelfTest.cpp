// Voices on the shelf: made, recorded into, shared as an archive or a folder, and what a pack
// from another person may not do.

#include "sound/VoiceShelf.h"

#include "sound/WaveWriter.h"
#include "sound/ZipArchive.h"
#include "tests/sound/FullDisk.h"
#include "tests/sound/TempFolder.h"
#include "tests/support/wave/WaveFixtures.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace lember {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under a folder with its bytes, by path relative to it: what "nothing changed" and
// "file for file" compare.
std::map<std::string, Bytes> snapshot(const fs::path& folder) {
    // A missing folder gives an empty map, so a shelf that was never written compares equal to an
    // empty one.
    std::map<std::string, Bytes> files;
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Keys use generic_string so the separators are forward slashes on every platform. Folders
        // are recorded with empty bytes, so a stray empty folder still changes the map.
        files[fs::relative(entry.path(), folder).generic_string()] =
            entry.is_regular_file() ? fileBytes(entry.path()) : Bytes{};
    }
    return files;
}

// 2205 frames at 22050 Hz mono make a tenth of a second at a constant value.
WaveClip tone(float value) {
    return WaveClip{22050, 1, std::vector<float>(2205, value)};
}

const VoiceCard kMadina{"Мадина", "Нальчик", "2026-12-17", "CC BY 4.0", {}};

// root_ is declared before shelf_, so it is built first and shelf_ can take its path. It is
// destroyed after shelf_.
class Shelf : public testing::Test {
protected:
    TempFolder root_;
    VoiceShelf shelf_{root_.path() / "voices"};

    // ASSERT inside a void helper returns from the helper only, so the calling test carries on
    // after a failure here. The voice gets one recorded sound and one imported sound.
    void makeVoice(std::string_view name) {
        ASSERT_FALSE(shelf_.create(name, kMadina));
        ASSERT_FALSE(shelf_.keep(name, "1z23.wav", tone(0.25f), SoundSource::Recorded));
        ASSERT_FALSE(shelf_.keep(name, "1Error.wav", tone(-0.5f), SoundSource::Imported));
    }
};

TEST_F(Shelf, CreatesRenamesAndRemovesVoices) {
    EXPECT_TRUE(shelf_.voices().empty());
    // Merely constructing the shelf writes nothing to disk.
    EXPECT_FALSE(fs::exists(shelf_.folder())); // nothing is written until a voice is made
    ASSERT_FALSE(shelf_.create("Мадина", kMadina));
    ASSERT_FALSE(shelf_.create("Азамат", {}));
    // The voices come back in sorted order, not in the order they were made.
    EXPECT_EQ(shelf_.voices(), (std::vector<std::string>{"Азамат", "Мадина"}));
    EXPECT_EQ(*shelf_.card("Мадина"), kMadina);

    EXPECT_TRUE(shelf_.create("Мадина", {})) << "a voice of that name exists";
    EXPECT_TRUE(shelf_.rename("Мадина", "Азамат"));
    // Taking an existing name and taking a name with .. both fail, and neither changes the shelf.
    EXPECT_TRUE(shelf_.rename("Мадина", "../out"));
    ASSERT_FALSE(shelf_.rename("Мадина", "Бабушка"));
    ASSERT_FALSE(shelf_.remove("Азамат"));
    EXPECT_EQ(shelf_.voices(), std::vector<std::string>{"Бабушка"});
    EXPECT_EQ(*shelf_.card("Бабушка"), kMadina);
    // No hidden folder is left from making, renaming or removing.
    EXPECT_EQ(snapshot(shelf_.folder()).size(), 2u);
}

TEST_F(Shelf, KeepsTakesAndTellsEachSoundsSource) {
    makeVoice("Мадина");
    SoundSources expected;
    expected.fill(SoundSource::Own);
    // Slot 22 holds 1z23.wav, so a slot is the file number minus one. 1Error.wav takes the last
    // slot.
    expected[22] = SoundSource::Recorded;
    expected[kSoundFileCount - 1] = SoundSource::Imported;
    EXPECT_EQ(shelf_.sources("Мадина"), expected);
    EXPECT_EQ(fileBytes(shelf_.voiceFolder("Мадина") / "1z23.wav"), encodeWave16(tone(0.25f)));

    // Recording over an imported sound makes it recorded; the card keeps its other fields.
    ASSERT_FALSE(shelf_.keep("Мадина", "1Error.wav", tone(0.1f), SoundSource::Recorded));
    expected[kSoundFileCount - 1] = SoundSource::Recorded;
    EXPECT_EQ(shelf_.sources("Мадина"), expected);
    EXPECT_EQ(*shelf_.card("Мадина"), kMadina);

    // A sound name with .. and a voice that does not exist are both refused.
    EXPECT_TRUE(shelf_.keep("Мадина", "../1z1.wav", tone(0.1f), SoundSource::Recorded));
    EXPECT_TRUE(shelf_.keep("Нет такого", "1z1.wav", tone(0.1f), SoundSource::Recorded));
}

TEST_F(Shelf, AnExportedVoiceImportsUnderAnotherNameFileForFile) {
    makeVoice("Мадина");
    const fs::path archive = root_.path() / "Мадина.zip";
    ASSERT_FALSE(shelf_.exportTo("Мадина", archive));

    TempFolder otherMachine;
    VoiceShelf other(otherMachine.path() / "voices");
    // A separate TempFolder stands for another machine, and the import gives the voice a new name.
    const auto imported = other.importArchive(fileBytes(archive), "От Мадины");
    ASSERT_TRUE(imported.accepted()) << imported.refusal();
    EXPECT_EQ(imported->sounds, 2);
    // The comparison covers every file, so the card and the sound bytes must arrive unchanged.
    EXPECT_EQ(snapshot(other.voiceFolder("От Мадины")), snapshot(shelf_.voiceFolder("Мадина")));
    EXPECT_EQ(other.sources("От Мадины"), shelf_.sources("Мадина"));
}

TEST_F(Shelf, ImportsAFolderAndAnArchiveWithItsVoiceInOneFolder) {
    makeVoice("Мадина");
    // The source folder may be one of the shelf's own voice folders.
    const auto fromFolder = shelf_.importFolder(shelf_.voiceFolder("Мадина"), "Копия");
    ASSERT_TRUE(fromFolder.accepted()) << fromFolder.refusal();
    EXPECT_EQ(snapshot(shelf_.voiceFolder("Копия")), snapshot(shelf_.voiceFolder("Мадина")));

    // As a person zips a folder by hand, with other files beside the sounds.
    const Bytes sound = encodeWave16(tone(0.3f));
    const auto fromArchive =
        shelf_.importArchive(writeZip({{"Голос/", {}},
                                       {"Голос/1z5.wav", sound},
                                       {"Голос/readme.txt", bytesOf("hi")},
                                       {"__MACOSX/Голос/._1z5.wav", bytesOf("junk")}}),
                             "Из папки");
    ASSERT_TRUE(fromArchive.accepted()) << fromArchive.refusal();
    EXPECT_EQ(fromArchive->sounds, 1);
    // Of the four entries, the three that are not the sound are passed over: the folder entry,
    // readme.txt and the __MACOSX file.
    EXPECT_EQ(fromArchive->passed.size(), 3u);
    EXPECT_EQ(fileBytes(shelf_.voiceFolder("Из папки") / "1z5.wav"), sound);
}

// name becomes the suffix of the test name, so it must stay a plain identifier.
struct HostilePack {
    const char* name;
    Bytes archive;
    const char* said; // what the sentence must name
};

std::vector<HostilePack> hostilePacks() {
    const Bytes sound = encodeWave16(tone(0.3f));
    fixtures::WaveLayout compressed;
    compressed.formatTag = 0x55; // MPEG layer 3
    compressed.data = Bytes(64, 0);
    Bytes cut = writeZip({{"1z1.wav", sound}});
    // Cutting 30 bytes from the end breaks the archive's closing records.
    cut.resize(cut.size() - 30);
    Bytes link = writeZip({{"1z1.wav", bytesOf("/etc/passwd")}});
    // The central header's mode (the upper half of its external attributes): 0120777.
    link[link.size() - 22 - 7 - 6] = 0xFF;
    link[link.size() - 22 - 7 - 5] = 0xA1;
    return {
        {"NotAWave", writeZip({{"1z1.wav", bytesOf("I am text")}}), "«1z1.wav»"},
        {"CompressedWave", writeZip({{"1z2.wav", fixtures::waveFile(compressed)}}), "«1z2.wav»"},
        {"Truncated", cut, "обрывается"},
        {"NamedTwice", writeZip({{"1z1.wav", sound}, {"Голос/1z1.wav", sound}}), "«Голос/1z1.wav»"},
        {"SymbolicLink", link, "символическая ссылка"},
        {"CardOfAMegabyte", writeZip({{"1z1.wav", sound}, {"voice.txt", Bytes(1024 * 1024, 'a')}}),
         "«voice.txt»"},
        {"CardWithControls",
         writeZip({{"1z1.wav", sound}, {"voice.txt", bytesOf("speaker: \x07")}}), "«voice.txt»"},
        {"NoSound", writeZip({{"voice.txt", bytesOf("speaker: a")}, {"x/y/1z1.wav", sound}}),
         "нет ни одного звука"},
        {"PathsOut", writeZip({{"../1z1.wav", sound}, {"/1z2.wav", sound}}), "нет ни одного звука"},
        {"Bomb", writeZip({{"1z1.wav", Bytes(3 * 1024 * 1024, 0)}}), "«1z1.wav»"},
        {"NotAZip", bytesOf("RIFF...."), "не zip-архив"},
    };
}

class HostilePackImport : public testing::TestWithParam<HostilePack> {};

TEST_P(HostilePackImport, IsRefusedWithASentenceAndChangesNothing) {
    TempFolder root;
    VoiceShelf shelf(root.path() / "voices");
    ASSERT_FALSE(shelf.create("Мадина", kMadina));
    ASSERT_FALSE(shelf.keep("Мадина", "1z1.wav", tone(0.25f), SoundSource::Recorded));
    // The snapshot taken before the import lets the check after it show that no folder for the new
    // name and no partial file were left behind.
    const auto before = snapshot(shelf.folder());

    const auto imported = shelf.importArchive(GetParam().archive, "Чужой");
    ASSERT_FALSE(imported.accepted());
    EXPECT_NE(imported.refusal().find(GetParam().said), std::string::npos) << imported.refusal();
    EXPECT_EQ(snapshot(shelf.folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Packs, HostilePackImport, testing::ValuesIn(hostilePacks()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shelf, AnImportNeverTakesTheNameOfAVoiceThatIsKept) {
    makeVoice("Мадина");
    const auto before = snapshot(shelf_.folder());
    const auto imported =
        shelf_.importArchive(writeZip({{"1z1.wav", encodeWave16(tone(0.3f))}}), "Мадина");
    ASSERT_FALSE(imported.accepted());
    EXPECT_NE(imported.refusal().find("«Мадина» уже есть"), std::string::npos);
    EXPECT_EQ(snapshot(shelf_.folder()), before);
}

#ifndef _WIN32
TEST_F(Shelf, AFolderWithASymbolicLinkOrAStrangeFileIsRefused) {
    makeVoice("Мадина");
    const fs::path source = root_.make("given");
    TempFolder::write(source / "1z1.wav", encodeWave16(tone(0.3f)));
    // The link sits where a sound is expected. Next, a folder of the same name stands in for a
    // file that is not a regular one.
    fs::create_symlink("/etc/passwd", source / "1z2.wav");
    const auto before = snapshot(shelf_.folder());
    auto imported = shelf_.importFolder(source, "Чужой");
    ASSERT_FALSE(imported.accepted());
    EXPECT_NE(imported.refusal().find("«1z2.wav» — символическая ссылка"), std::string::npos)
        << imported.refusal();
    fs::remove(source / "1z2.wav");
    fs::create_directory(source / "1z2.wav");
    imported = shelf_.importFolder(source, "Чужой");
    ASSERT_FALSE(imported.accepted());
    EXPECT_NE(imported.refusal().find("«1z2.wav» — не обычный файл"), std::string::npos);
    EXPECT_EQ(snapshot(shelf_.folder()), before);
}

TEST_F(Shelf, ADiskThatFillsLeavesNoHalfArchiveNorHalfVoice) {
    makeVoice("Мадина");
    const fs::path archive = root_.path() / "Мадина.zip";
    const auto before = snapshot(root_.path());
    {
        // Both the export and the folder import run while the FullDisk is alive. The export names
        // the archive, and the import names the sound it could not write.
        const FullDisk full(100);
        const Failure exported = shelf_.exportTo("Мадина", archive);
        ASSERT_TRUE(exported);
        EXPECT_NE(exported->find("«Мадина.zip»"), std::string::npos) << *exported;

        const auto imported = shelf_.importFolder(shelf_.voiceFolder("Мадина"), "Копия");
        ASSERT_FALSE(imported.accepted());
        EXPECT_NE(imported.refusal().find("«1z23.wav»"), std::string::npos) << imported.refusal();
    }
    // The snapshot covers root, so the archive and the Копия folder must both be absent.
    EXPECT_EQ(snapshot(root_.path()), before);
}
#endif

} // namespace
} // namespace lember
