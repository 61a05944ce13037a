#include "content/LetterCatalogue.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace lember {
namespace {

TEST(LetterCatalogue, HoldsSixtyRowsNumberedByTheirPlace) {
    // ASSERT here because the loop below indexes on the assumption of 60 rows.
    ASSERT_EQ(allLetters().size(), 60u);
    for (std::size_t i = 0; i < allLetters().size(); ++i) {
        const LetterEntry& entry = allLetters()[i];
        EXPECT_EQ(entry.number, static_cast<LetterNumber>(i + 1));
        // Comparing addresses checks that findLetter returns the table's own row, not an equal
        // copy.
        EXPECT_EQ(findLetter(entry.number), &entry);
        EXPECT_FALSE(entry.buttonCaption.empty());
        EXPECT_FALSE(entry.wordText.empty());
        EXPECT_FALSE(entry.letterText.empty());
    }
}

TEST(LetterCatalogue, NumbersOutsideTheAlphabetHaveNoEntry) {
    for (const LetterNumber n : {0, -1, 61, 100, INT_MAX, INT_MIN}) {
        EXPECT_EQ(findLetter(n), nullptr) << n;
        // Out-of-range numbers get empty file names rather than a name built from the number.
        EXPECT_EQ(soundFileName(n), "") << n;
        EXPECT_EQ(pictureFileName(n), "") << n;
    }
}

// The whole table, typed again from the alphabet's own listing rather than copied from the
// program's table: a dropped letter, a stray space or a wrong palochka in any row fails here.
struct RowCase {
    LetterNumber number;
    std::string_view caption;
    std::string_view word;
    std::string_view letter;
    std::string_view soundFile;
};

constexpr RowCase kEveryRow[] = {
    {1, "А а", "адакъэ", "А а", "1z1.wav"},
    {2, "Э э (а кlэщl)", "с", "Э э (а кIэщI)", "1z2.wav"},
    {3, "Б б", "бажэ", "Б б", "1z3.wav"},
    {4, "В в", "вакъэ", "В в", "1z4.wav"},
    {5, "Г г", "гырэ", "Г г", "1z5.wav"},
    {6, "Гу гу", "гущэ", "Гу гу", "1z6.wav"},
    {7, "Гъ гъ", "гъыринэ", "Гъ гъ", "1z7.wav"},
    {8, "Гъу гъу", "гъуджэ", "Гъу гъу", "1z8.wav"},
    {9, "Д д", "дэ", "Д д", "1z9.wav"},
    {10, "Дж дж", "джэд", "Дж дж", "1z10.wav"},
    {11, "Дз дз", "дзыгъуэ", "Дз дз", "1z11.wav"},
    {12, "Е е", "егъэджакIуэ", "Е е", "1z12.wav"},
    {13, "Ё ё", "ёлкэ", "Ё ё", "1z13.wav"},
    {14, "Ж ж", "жыг", "Ж ж", "1z14.wav"},
    {15, "Жь жь", "жьынду", "Жь жь", "1z15.wav"},
    {16, "З з", "зэрыджэ", "З з ", "1z16.wav"},
    {17, "И и", "ирыскъы", "И и", "1z17.wav"},
    {18, "Й й", "йод", "Й й", "1z18.wav"},
    {19, "К к", "кыржын", "К к", "1z19.wav"},
    {20, "Ку ку", "куэбжэ", "Ку ку", "1z20.wav"},
    {21, "Кl кl", "кlэпхъ", "Кl кl", "1z21.wav"},
    {22, "Кlу кlу", "кlуапlэ", "Кlу кlу", "1z22.wav"},
    {23, "Къ къ", "къаз", "Къ къ", "1z23.wav"},
    {24, "Къу къу", "къуаргъ", "Къу къу", "1z24.wav"},
    {25, "Кхъ кхъ", "кхъэ", "Кхъ кхъ", "1z25.wav"},
    {26, "Кхъу кхъу", "кхъужь", "Кхъу кхъу", "1z26.wav"},
    {27, "Л л", "лэныстэ", "Л л", "1z27.wav"},
    {28, "Лъ лъ", "лъэпэд", "Лъ лъ", "1z28.wav"},
    {29, "Лl лl", "лlы", "Лl лl", "1z29.wav"},
    {30, "М м", "мэл", "М м", "1z30.wav"},
    {31, "Н н", "нартыху", "Н н", "1z31.wav"},
    {32, "О о", "офицер", "О о", "1z32.wav"},
    {33, "П п", "пхъэх", "П п", "1z33.wav"},
    {34, "Пl пl", "пlэ", "Пl пl", "1z34.wav"},
    {35, "Р р", "розэ", "Р р", "1z35.wav"},
    {36, "С с", "сыхьэт", "С с", "1z36.wav"},
    {37, "Т т", "топ", "Т т", "1z37.wav"},
    {38, "Тl тl", "тlы", "Тl тl", "1z38.wav"},
    {39, "У у", "унэ", "У у", "1z39.wav"},
    {40, "Ф ф", "фоч", "Ф ф", "1z40.wav"},
    {41, "Фl фl", "фlанэ", "Фl фl", "1z41.wav"},
    {42, "Х х", "хыв", "Х х", "1z42.wav"},
    {43, "Ху ху", "хупхъэ", "Ху ху", "1z43.wav"},
    {44, "Хь хь", "хьэ", "Хь хь", "1z44.wav"},
    {45, "Хъ хъ", "хъарбыз", "Хъ хъ", "1z45.wav"},
    {46, "Хъу хъу", "хъумпlэцlэдж", "Хъу хъу", "1z46.wav"},
    {47, "Ц ц", "цыжьбанэ", "Ц ц", "1z47.wav"},
    {48, "Цl цl", "цlыв", "Цl цl", "1z48.wav"},
    {49, "Ч ч", "чын", "Ч ч", "1z49.wav"},
    {50, "Ш ш", "шы", "Ш ш", "1z50.wav"},
    {51, "Щ щ", "щыхь", "Щ щ", "1z51.wav"},
    {52, "Щl щl", "щlакlуэ", "Щl щl", "1z52.wav"},
    {53, "Ы ы", "ы", "Ы ы", "1z53.wav"},
    {54, "Ъ ъ", "объектив", "Ъ ъ", "1z54.wav"},
    {55, "Ь ь", "письмо", "Ь ь", "1z55.wav"},
    {56, "Э э", "экскаватор", "Э э", "1z56.wav"},
    {57, "Ю ю", "юрист", "Ю ю", "1z57.wav"},
    {58, "Я я", "ятIэ", "Я я", "1z58.wav"},
    {59, "I l", "lэжьэ", "I l", "1z59.wav"},
    {60, "Iу lу", "lункlыбзэ", "Iу lу", "1z60.wav"},
};

// TEST_P needs a fixture type; this one adds nothing to TestWithParam.
class LetterRow : public testing::TestWithParam<RowCase> {};

TEST_P(LetterRow, HasItsTextsToTheCharacter) {
    const RowCase& row = GetParam();
    const LetterEntry* entry = findLetter(row.number);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->number, row.number);
    EXPECT_EQ(entry->buttonCaption, row.caption);
    EXPECT_EQ(entry->wordText, row.word);
    EXPECT_EQ(entry->letterText, row.letter);
    EXPECT_EQ(soundFileName(row.number), row.soundFile);
}

// Names each instance from its letter number, for example Letter16, so a failure shows which row
// failed rather than an index. The numbers 1..60 keep the names unique.
INSTANTIATE_TEST_SUITE_P(EveryRow, LetterRow, testing::ValuesIn(kEveryRow),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             return "Letter" + std::to_string(info.param.number);
                         });

// Decodes UTF-8 into code points; the table is all valid UTF-8.
std::u32string codePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four. Masking with 0x7F >> length keeps the lead's payload bits, 0x1F
        // for two bytes.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            // Each continuation byte adds six bits. For "а", D0 B0: 0xD0 & 0x1F = 0x10, and (0x10
            // << 6) | (0xB0 & 0x3F) = 0x430, which is U+0430.
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The palochka is a Latin letter, and which one matters: capital I in a few named places, small l
// everywhere else. Every other letter is Cyrillic.
TEST(LetterCatalogue, PalochkaIsCapitalIOnlyWhereNamedAndOtherLettersAreCyrillic) {
    const auto expectCapitalI = [](LetterNumber n, std::string_view field) {
        return (n == 2 && field == "letter") || ((n == 12 || n == 58) && field == "word") ||
               ((n == 59 || n == 60) && (field == "caption" || field == "letter"));
    };
    for (const LetterEntry& entry : allLetters()) {
        const std::pair<std::string_view, std::string_view> fields[] = {
            {"caption", entry.buttonCaption},
            {"word", entry.wordText},
            {"letter", entry.letterText}};
        for (const auto& [field, text] : fields) {
            bool sawCapitalI = false;
            for (const char32_t c : codePoints(text)) {
                const bool cyrillic = c >= 0x0400 && c <= 0x04FF;
                const bool allowed =
                    cyrillic || c == U' ' || c == U'(' || c == U')' || c == U'I' || c == U'l';
                EXPECT_TRUE(allowed) << entry.number << " " << field << " U+" << std::hex
                                     << static_cast<unsigned>(c);
                sawCapitalI = sawCapitalI || c == U'I';
            }
            EXPECT_EQ(sawCapitalI, expectCapitalI(entry.number, field))
                << entry.number << " " << field;
        }
        for (const ExtraText& extra : entry.extraTexts) {
            EXPECT_EQ(codePoints(extra.text).find(U'I'), std::u32string::npos) << entry.number;
        }
    }
}

// A caption and the card's big letter are the same text, except where the palochka differs
// (letter 2) and where the card's text carries a trailing space (letter 16).
TEST(LetterCatalogue, ButtonCaptionsMatchLetterTextsButForTwoLetters) {
    for (const LetterEntry& entry : allLetters()) {
        if (entry.number == 2 || entry.number == 16) {
            EXPECT_NE(entry.buttonCaption, entry.letterText) << entry.number;
        } else {
            EXPECT_EQ(entry.buttonCaption, entry.letterText) << entry.number;
        }
    }
    // Pins down row 16's difference exactly: the caption plus one space gives the letter text.
    EXPECT_EQ(std::string(findLetter(16)->buttonCaption) + " ", findLetter(16)->letterText);
}

TEST(LetterCatalogue, TwoLettersWithButtonsBeginningEAreDistinct) {
    const LetterEntry* shortA = findLetter(2);
    const LetterEntry* loanE = findLetter(56);
    // Both captions begin with the same text, so the rows are told apart by their full captions,
    // words and sound file names.
    EXPECT_TRUE(shortA->buttonCaption.starts_with("Э э"));
    EXPECT_TRUE(loanE->buttonCaption.starts_with("Э э"));
    EXPECT_NE(shortA->buttonCaption, loanE->buttonCaption);
    EXPECT_NE(shortA->wordText, loanE->wordText);
    EXPECT_NE(soundFileName(2), soundFileName(56));
}

TEST(LetterCatalogue, OnlyFourCardsCarryExtraTexts) {
    struct Extra {
        std::string_view text;
        TextColour colour;
        int height;
    };
    const std::vector<std::pair<LetterNumber, std::vector<Extra>>> composites = {
        {2, {{"э", TextColour::Red, 37}}},
        {53, {{"л", TextColour::Purple, 37}, {"п", TextColour::Purple, 37}}},
        {54,
         {{"ъ", TextColour::Red, 37},
          {"зэкlэщlэзых", TextColour::Black, 27},
          {"нагъыщэ", TextColour::Black, 27}}},
        {55,
         {{"ь", TextColour::Red, 37},
          {"зыгъэщабэ", TextColour::Black, 27},
          {"нагъыщэ", TextColour::Black, 27}}},
    };
    // Counting all non-empty extras, and not just the four listed, makes a fifth card with extras
    // fail even though its texts are not listed.
    std::size_t withExtras = 0;
    for (const LetterEntry& entry : allLetters()) {
        withExtras += entry.extraTexts.empty() ? 0 : 1;
    }
    EXPECT_EQ(withExtras, composites.size());
    for (const auto& [number, expected] : composites) {
        const auto extras = findLetter(number)->extraTexts;
        ASSERT_EQ(extras.size(), expected.size()) << number;
        for (std::size_t i = 0; i < extras.size(); ++i) {
            EXPECT_EQ(extras[i].text, expected[i].text) << number << "/" << i;
            EXPECT_EQ(extras[i].colour, expected[i].colour) << number << "/" << i;
            EXPECT_EQ(extras[i].pixelHeight, expected[i].height) << number << "/" << i;
        }
    }
}

// Sound names use the bare number, for example 1z9.wav, while picture names are padded to two
// digits, for example card01.jpg.
TEST(LetterCatalogue, FileNamesCarryTheNumberWithoutLeadingZeros) {
    const std::pair<LetterNumber, std::string_view> sounds[] = {
        {1, "1z1.wav"}, {9, "1z9.wav"}, {10, "1z10.wav"}, {53, "1z53.wav"}, {60, "1z60.wav"}};
    for (const auto& [n, name] : sounds) {
        EXPECT_EQ(soundFileName(n), name);
    }
    EXPECT_EQ(pictureFileName(1), "card01.jpg");
    EXPECT_EQ(pictureFileName(60), "card60.jpg");
}

TEST(LetterCatalogue, DoubleSizeNameTakesAt2xBeforeTheSuffix) {
    const std::pair<std::string_view, std::string_view> names[] = {
        {"card01.jpg", "card01@2x.jpg"},
        {":/pictures/top.jpg", ":/pictures/top@2x.jpg"},
        {"icons/about.tar.gz", "icons/about.tar@2x.gz"},
        {"pictures.v2/top", "pictures.v2/top@2x"},
        {"top", "top@2x"},
        {"", "@2x"},
    };
    for (const auto& [name, doubled] : names) {
        EXPECT_EQ(doubleSizeFileName(name), doubled) << name;
    }
}

TEST(LetterCatalogue, FixedColoursHaveTheirRgbValues) {
    // Checks each fixed colour's 8-bit red, green and blue values.
    const std::pair<TextColour, Rgb> colours[] = {
        {TextColour::Purple, {128, 0, 128}},  {TextColour::Red, {255, 0, 0}},
        {TextColour::Navy, {0, 0, 128}},      {TextColour::Black, {0, 0, 0}},
        {TextColour::Fuchsia, {255, 0, 255}}, {TextColour::Maroon, {128, 0, 0}},
        {TextColour::Blue, {0, 0, 255}}};
    for (const auto& [colour, rgb] : colours) {
        EXPECT_EQ(colourValue(colour), rgb);
    }
}

} // namespace
} // namespace lember
