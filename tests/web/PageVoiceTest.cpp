#include "web/module/PageVoice.h"

#include "sound/VoiceCard.h"
#include "sound/ZipArchive.h"
#include "tests/support/wave/WaveFixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace lember {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// As the desktop studio exports a voice: its card and its sounds at the archive's top; or as a
// person zips the voice's folder by hand, with other files beside it.
TEST(PageVoice, TakesTheSoundsAndTheSpeakerOfAnExportedVoice) {
    const Bytes letter = fixtures::constantWave(0.25, 0.2);
    const Bytes cue = fixtures::constantWave(-0.5, 0.1);
    const VoiceCard card{"Мадина", "Нальчик", "2026-12-17", "CC BY 4.0", {}};
    const std::vector<Bytes> archives = {
        writeZip({{"voice.txt", bytesOf(formatVoiceCard(card))},
                  {"1z23.wav", letter},
                  {"1Error.wav", cue}}),
        writeZip({{"Голос/", {}},
                  {"Голос/1z23.wav", letter},
                  {"Голос/voice.txt", bytesOf(formatVoiceCard(card))},
                  {"Голос/notes.txt", bytesOf("hi")},
                  {"Голос/1Error.wav", cue}}),
    };
    for (const Bytes& archive : archives) {
        const auto voice = readPageVoice(archive);
        ASSERT_TRUE(voice.accepted()) << voice.refusal();
        EXPECT_EQ(voice->speaker, "Мадина");
        ASSERT_EQ(voice->sounds.size(), 2u);
        EXPECT_EQ(voice->sounds[0].name, "1z23.wav");
        EXPECT_EQ(voice->sounds[0].bytes, letter);
        EXPECT_EQ(voice->sounds[1].name, "1Error.wav");
        EXPECT_EQ(voice->sounds[1].bytes, cue);
        EXPECT_EQ(pageVoiceJson(voice),
                  R"({"speaker":"Мадина","sounds":["1z23.wav","1Error.wav"]})");
    }
    // A voice without a card is nobody's in particular.
    const auto anonymous = readPageVoice(writeZip({{"1z1.wav", letter}}));
    ASSERT_TRUE(anonymous.accepted()) << anonymous.refusal();
    EXPECT_EQ(anonymous->speaker, "");
}

// The desktop's import refuses these (and more) with the same sentences; here, that the page's
// reading goes through both its checks, the archive's and the files'.
TEST(PageVoice, RefusesAHostilePackWithTheDesktopsSentence) {
    const Bytes letter = fixtures::constantWave(0.25, 0.2);
    const struct {
        const char* name;
        Bytes archive;
        const char* said;
    } packs[] = {
        {"NotAZip", bytesOf("RIFF...."), "Архив не принят: "},
        {"NamedTwice", writeZip({{"1z1.wav", letter}, {"a/1z1.wav", letter}}),
         "два файла «1z1.wav»"},
        {"NotAWave", writeZip({{"1z2.wav", bytesOf("I am text")}}), "файл «1z2.wav» не принят"},
        {"BadCard", writeZip({{"1z1.wav", letter}, {"voice.txt", bytesOf("speaker: \x1B")}}),
         "«voice.txt»"},
        {"NoSound", writeZip({{"voice.txt", bytesOf("speaker: a")}}), "нет ни одного звука"},
        {"TooLarge", Bytes(kMaxVoiceArchiveBytes + 1, 0), "больше 64 МБ"},
    };
    for (const auto& pack : packs) {
        const auto voice = readPageVoice(pack.archive);
        ASSERT_FALSE(voice.accepted()) << pack.name;
        EXPECT_NE(voice.refusal().find(pack.said), std::string::npos)
            << pack.name << ": " << voice.refusal();
        EXPECT_EQ(pageVoiceJson(voice), R"({"refused":")" + voice.refusal() + R"("})") << pack.name;
    }
}

} // namespace
} // namespace lember
