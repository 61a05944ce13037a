/*
 * Tests the voice card text format. A card that is formatted and parsed again comes back equal.
 * Editor habits such as a byte order mark, CRLF endings, tabs, padding spaces and unknown lines
 * are tolerated. Bytes that no person types are refused with a sentence naming «voice.txt», and
 * the line where one applies.
 */
#include "sound/VoiceCard.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lember {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(VoiceCard, ReadsBackWhatItWrites) {
    const VoiceCard card{
        "Мадина Хагурова", "Нальчик", "2026-12-17", "CC BY 4.0", {"1z3.wav", "1Error.wav"}};
    const auto parsed = parseVoiceCard(bytesOf(formatVoiceCard(card)));
    ASSERT_TRUE(parsed.accepted()) << parsed.refusal();
    EXPECT_EQ(*parsed, card);
}

TEST(VoiceCard, TakesWhatEditorsWriteAndPassesOverTheUnknown) {
    const auto parsed = parseVoiceCard(
        bytesOf("\xEF\xBB\xBFspeaker:  Мадина \r\nnote: ignored\r\nno key here\r\n"
                "imported: 1z3.wav ../1z4.wav 1z3.wav notes.txt 1z60.wav\r\nlicence:\tCC0"));
    ASSERT_TRUE(parsed.accepted()) << parsed.refusal();
    // The two spaces after the colon and the one before CRLF are trimmed away.
    EXPECT_EQ(parsed->speaker, "Мадина");
    EXPECT_EQ(parsed->licence, "CC0");
    // From the imported list, the repeat of 1z3.wav, the path with .. and notes.txt are dropped,
    // and the remaining names keep their order.
    EXPECT_EQ(parsed->imported, (std::vector<std::string>{"1z3.wav", "1z60.wav"}));
}

TEST(VoiceCard, RefusesWhatNoPersonWritesNamingTheFileAndTheLine) {
    // The name keys the failure messages. Every case must be refused, and its sentence must
    // contain both «voice.txt» and the text given here.
    const std::map<std::string, std::pair<std::string, std::string>> cases = {
        // name: {contents, what the sentence must say}
        {"AMegabyte", {std::string(1024 * 1024, 'a'), "больше 4 КБ"}},
        {"Escape", {"speaker: ok\nplace: \x1B[2J", "строка 2: управляющий символ U+001B"}},
        {"Nul", {std::string("speaker: a\0b", 12), "строка 1: управляющий символ U+0000"}},
        {"C1Control", {"speaker: \xC2\x9B", "U+009B"}},
        {"RightToLeftOverride",
         {"speaker: \xE2\x80\xAE"
          "evil",
          "U+202E"}},
        {"NotUtf8", {"speaker: \xFF\xFE", "не в кодировке UTF-8"}},
        {"Overlong", {"speaker: \xC0\xAF", "не в кодировке UTF-8"}},
        {"Surrogate", {"speaker: \xED\xA0\x80", "не в кодировке UTF-8"}},
        {"CutCharacter", {"speaker: \xD0", "не в кодировке UTF-8"}},
        {"LongField", {"place: " + std::string(201, 'x'), "длиннее 200 байт"}},
    };
    // Each contents string is one byte past a bound or holds a byte that is not allowed. Line
    // numbers in the expectations count from 1.
    for (const auto& [name, test] : cases) {
        // For Nul, the explicit length of 12 keeps the embedded zero byte, which a plain C-string
        // constructor would treat as the end. The 12 bytes are the nine of the key and its space,
        // then a, the zero byte and b.
        const auto parsed = parseVoiceCard(bytesOf(test.first));
        ASSERT_FALSE(parsed.accepted()) << name;
        // Every refusal, whatever its cause, names the card's file.
        EXPECT_NE(parsed.refusal().find("«voice.txt»"), std::string::npos) << parsed.refusal();
        EXPECT_NE(parsed.refusal().find(test.second), std::string::npos)
            << name << ": " << parsed.refusal();
    }
}

} // namespace
} // namespace lember
