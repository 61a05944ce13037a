/*
 * Holds the constant letter catalogue. Each entry has a number, button caption, word, letter text
 * and, for composite cards, extra texts. Entries are stored in number order, so findLetter reaches
 * letter n at index n-1. The file also maps text colours to RGB and derives the sound, picture and
 * double-size file names from a letter number or a path.
 */
#include "content/LetterCatalogue.h"

#include <array>
#include <cstdio>

namespace lember {

namespace {

// The palochka is written with Latin letters: capital I (U+0049) or small l (U+006C), each where
// the texts below have it. Everything else is Cyrillic.

constexpr ExtraText kCard2Extras[] = {
    {"э", TextColour::Red, 37},
};

// The order of the extras must match the placement order in CardLayout.cpp, which pairs them by
// index.
constexpr ExtraText kCard53Extras[] = {
    {"л", TextColour::Purple, 37},
    {"п", TextColour::Purple, 37},
};

constexpr ExtraText kCard54Extras[] = {
    {"ъ", TextColour::Red, 37},
    {"зэкlэщlэзых", TextColour::Black, 27},
    {"нагъыщэ", TextColour::Black, 27},
};

constexpr ExtraText kCard55Extras[] = {
    {"ь", TextColour::Red, 37},
    {"зыгъэщабэ", TextColour::Black, 27},
    {"нагъыщэ", TextColour::Black, 27},
};

// Number, ButtonCaption, WordText, LetterText, ExtraTexts. Spaces matter: letter 16's LetterText
// ends in one, its caption does not.
constexpr std::array<LetterEntry, kLetterCount> kLetters = {{
    {1, "А а", "адакъэ", "А а", {}},
    {2, "Э э (а кlэщl)", "с", "Э э (а кIэщI)", kCard2Extras},
    {3, "Б б", "бажэ", "Б б", {}},
    {4, "В в", "вакъэ", "В в", {}},
    {5, "Г г", "гырэ", "Г г", {}},
    {6, "Гу гу", "гущэ", "Гу гу", {}},
    {7, "Гъ гъ", "гъыринэ", "Гъ гъ", {}},
    {8, "Гъу гъу", "гъуджэ", "Гъу гъу", {}},
    {9, "Д д", "дэ", "Д д", {}},
    {10, "Дж дж", "джэд", "Дж дж", {}},
    {11, "Дз дз", "дзыгъуэ", "Дз дз", {}},
    {12, "Е е", "егъэджакIуэ", "Е е", {}},
    {13, "Ё ё", "ёлкэ", "Ё ё", {}},
    {14, "Ж ж", "жыг", "Ж ж", {}},
    {15, "Жь жь", "жьынду", "Жь жь", {}},
    {16, "З з", "зэрыджэ", "З з ", {}},
    {17, "И и", "ирыскъы", "И и", {}},
    {18, "Й й", "йод", "Й й", {}},
    {19, "К к", "кыржын", "К к", {}},
    {20, "Ку ку", "куэбжэ", "Ку ку", {}},
    {21, "Кl кl", "кlэпхъ", "Кl кl", {}},
    {22, "Кlу кlу", "кlуапlэ", "Кlу кlу", {}},
    {23, "Къ къ", "къаз", "Къ къ", {}},
    {24, "Къу къу", "къуаргъ", "Къу къу", {}},
    {25, "Кхъ кхъ", "кхъэ", "Кхъ кхъ", {}},
    {26, "Кхъу кхъу", "кхъужь", "Кхъу кхъу", {}},
    {27, "Л л", "лэныстэ", "Л л", {}},
    {28, "Лъ лъ", "лъэпэд", "Лъ лъ", {}},
    {29, "Лl лl", "лlы", "Лl лl", {}},
    {30, "М м", "мэл", "М м", {}},
    {31, "Н н", "нартыху", "Н н", {}},
    {32, "О о", "офицер", "О о", {}},
    {33, "П п", "пхъэх", "П п", {}},
    {34, "Пl пl", "пlэ", "Пl пl", {}},
    {35, "Р р", "розэ", "Р р", {}},
    {36, "С с", "сыхьэт", "С с", {}},
    {37, "Т т", "топ", "Т т", {}},
    {38, "Тl тl", "тlы", "Тl тl", {}},
    {39, "У у", "унэ", "У у", {}},
    {40, "Ф ф", "фоч", "Ф ф", {}},
    {41, "Фl фl", "фlанэ", "Фl фl", {}},
    {42, "Х х", "хыв", "Х х", {}},
    {43, "Ху ху", "хупхъэ", "Ху ху", {}},
    {44, "Хь хь", "хьэ", "Хь хь", {}},
    {45, "Хъ хъ", "хъарбыз", "Хъ хъ", {}},
    {46, "Хъу хъу", "хъумпlэцlэдж", "Хъу хъу", {}},
    {47, "Ц ц", "цыжьбанэ", "Ц ц", {}},
    {48, "Цl цl", "цlыв", "Цl цl", {}},
    {49, "Ч ч", "чын", "Ч ч", {}},
    {50, "Ш ш", "шы", "Ш ш", {}},
    {51, "Щ щ", "щыхь", "Щ щ", {}},
    {52, "Щl щl", "щlакlуэ", "Щl щl", {}},
    {53, "Ы ы", "ы", "Ы ы", kCard53Extras},
    {54, "Ъ ъ", "объектив", "Ъ ъ", kCard54Extras},
    {55, "Ь ь", "письмо", "Ь ь", kCard55Extras},
    {56, "Э э", "экскаватор", "Э э", {}},
    {57, "Ю ю", "юрист", "Ю ю", {}},
    {58, "Я я", "ятIэ", "Я я", {}},
    {59, "I l", "lэжьэ", "I l", {}},
    {60, "Iу lу", "lункlыбзэ", "Iу lу", {}},
}};

// Formats into a 16-byte buffer, which snprintf truncates if needed. A number failing isLetter
// gives an empty string instead of a name.
std::string numberedName(const char* format, LetterNumber n) {
    if (!isLetter(n)) {
        return {};
    }
    char name[16];
    std::snprintf(name, sizeof name, format, static_cast<int>(n));
    return name;
}

} // namespace

// Black, WindowText and any value not handled fall out of the switch to plain black.
Rgb colourValue(TextColour colour) {
    switch (colour) {
    case TextColour::Purple:
        return {128, 0, 128};
    case TextColour::Red:
        return {255, 0, 0};
    case TextColour::Navy:
        return {0, 0, 128};
    case TextColour::Fuchsia:
        return {255, 0, 255};
    case TextColour::Maroon:
        return {128, 0, 0};
    case TextColour::Blue:
        return {0, 0, 255};
    case TextColour::Black:
    case TextColour::WindowText:
        break;
    }
    return {0, 0, 0};
}

const LetterEntry* findLetter(LetterNumber n) {
    return isLetter(n) ? &kLetters[static_cast<std::size_t>(n - 1)] : nullptr;
}

std::span<const LetterEntry> allLetters() {
    return kLetters;
}

// For example, letter 7 gives "1z7.wav".
std::string soundFileName(LetterNumber n) {
    return numberedName("1z%d.wav", n);
}

// The number is zero-padded to two digits, so letter 7 gives "card07.jpg".
std::string pictureFileName(LetterNumber n) {
    return numberedName("card%02d.jpg", n);
}

std::string doubleSizeFileName(std::string_view fileName) {
    // Only a dot in the last part of a path starts the suffix.
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    const bool hasSuffix =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    const std::size_t stem = hasSuffix ? dot : fileName.size();
    std::string name(fileName.substr(0, stem));
    name += "@2x";
    name += fileName.substr(stem);
    return name;
}

} // namespace lember
