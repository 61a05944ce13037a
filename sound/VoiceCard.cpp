/*
 * Reads and writes the voice card as "key: value" lines, checking every line before any field is
 * taken from it. parseVoiceCard walks the text one line at a time. lineFault decodes each line
 * with nextCharacter and refuses malformed UTF-8 or a control character. The first colon then
 * splits key from value, trimmed checks both, and soundNames filters the imported list.
 * formatVoiceCard writes the same keys back, and voiceCardFieldFault applies the line checks, a
 * length cap and a ban on tabs to a single typed field.
 */
#include "sound/VoiceCard.h"

#include "content/SoundFiles.h"

#include <algorithm>
#include <cstdio>

namespace lember {

namespace {

std::string fileName() {
    return "«" + std::string(kVoiceCardFile) + "»";
}

// Pads to at least four hex digits: 0x1B gives "U+001B", 0x202E gives "U+202E".
std::string codePoint(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(value));
    return text;
}

// Characters that steer a terminal or a text's direction rather than show: C0 and C1 controls,
// DEL, and the bidirectional embeddings, overrides and isolates.
bool isControl(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Decodes one UTF-8 character at `at`, moving past it; nothing for a malformed, overlong or
// surrogate sequence.
std::optional<std::uint32_t> nextCharacter(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 1;
    std::uint32_t value = lead;
    // The smallest value a sequence of this length may carry. Anything below it is an overlong
    // encoding: E0 80 80 decodes to 0 in three bytes where one would do, and the range check below
    // refuses it.
    std::uint32_t least = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else if (lead >= 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0x80) {
        return std::nullopt;
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end of the line
    // is refused and nothing past the end is read.
    if (length > text.size() - at) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    at += length;
    return value;
}

// Why a line (without its line break) cannot be taken, or nothing.
std::optional<std::string> lineFault(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const auto c = nextCharacter(line, at);
        if (!c) {
            return std::string("текст не в кодировке UTF-8");
        }
        // Tabs pass here because card lines may carry them around the key and the value, where
        // trimmed strips them; voiceCardFieldFault refuses them separately in a typed field.
        if (*c != '\t' && isControl(*c)) {
            return "управляющий символ " + codePoint(*c);
        }
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string> soundNames(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        const std::string_view name = list.substr(0, space);
        // Names that are not the program's sounds are dropped, and a repeated name keeps only its
        // first place: "a b a" gives {a, b} when both are sound names.
        if (isSoundFileName(name) && std::find(names.begin(), names.end(), name) == names.end()) {
            names.emplace_back(name);
        }
        list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    }
    return names;
}

} // namespace

std::optional<std::string> voiceCardFieldFault(std::string_view text) {
    // Measured in bytes before any decoding, so 100 two-byte Cyrillic letters already fill the
    // 200-byte cap.
    if (text.size() > kMaxVoiceCardField) {
        return "длиннее " + std::to_string(kMaxVoiceCardField) + " байт";
    }
    if (auto fault = lineFault(text)) {
        return fault;
    }
    // lineFault lets tabs through, so they are refused here; a typed field has no key for them to
    // be trimmed around.
    if (text.find('\t') != std::string_view::npos) {
        return "управляющий символ " + codePoint('\t');
    }
    return std::nullopt;
}

Outcome<VoiceCard, std::string> parseVoiceCard(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxVoiceCardBytes) {
        return fileName() + ": файл больше " + std::to_string(kMaxVoiceCardBytes / 1024) +
               " КБ (в нём " + std::to_string(bytes.size()) + " байт).";
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) { // a byte-order mark some editors write
        text.remove_prefix(3);
    }
    VoiceCard card;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // Taking the rest after the line break means a final line without one is still read, and a
        // trailing break adds no empty line.
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (auto fault = lineFault(line)) {
            return fileName() + ", строка " + std::to_string(lineNumber) + ": " + *fault + ".";
        }
        // Only the first colon splits the line, so a value may hold colons of its own, as in
        // "date: 12:00". A line with no colon is skipped once it has passed lineFault.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        // The imported list is exempt from the field cap; soundNames reduces its value to known
        // sound names, each at most once.
        if (value.size() > kMaxVoiceCardField && key != "imported") {
            return fileName() + ", строка " + std::to_string(lineNumber) + ": поле длиннее " +
                   std::to_string(kMaxVoiceCardField) + " байт.";
        }
        // A key given twice keeps its last value.
        if (key == "speaker") {
            card.speaker = value;
        } else if (key == "place") {
            card.place = value;
        } else if (key == "date") {
            card.date = value;
        } else if (key == "licence") {
            card.licence = value;
        } else if (key == "imported") {
            card.imported = soundNames(value);
        }
    }
    return card;
}

std::string formatVoiceCard(const VoiceCard& card) {
    // All four keys are always written, empty or not. Because parsing trims values, blanks at
    // either end of a field are lost after a write and a read.
    std::string text = "speaker: " + card.speaker + "\nplace: " + card.place +
                       "\ndate: " + card.date + "\nlicence: " + card.licence + "\n";
    // An empty imported list writes no line at all, which parses back to an empty list, so the
    // card compares equal after a round trip.
    if (!card.imported.empty()) {
        text += "imported:";
        for (const std::string& name : card.imported) {
            text += " " + name;
        }
        text += "\n";
    }
    return text;
}

} // namespace lember
