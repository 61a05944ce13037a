#pragma once

// The small text file in a voice's folder that says whose voice it is: the speaker, the place,
// the date and the licence the speaker chose, and which of the sounds were imported rather than
// recorded. It is UTF-8, one "key: value" line each; it may come from another person, so it is
// read under limits: a few kilobytes, short fields, no control characters.

#include "sound/Outcome.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lember {

inline constexpr std::string_view kVoiceCardFile = "voice.txt";
inline constexpr std::size_t kMaxVoiceCardBytes = 4096;
inline constexpr std::size_t kMaxVoiceCardField = 200; // bytes of UTF-8

struct VoiceCard {
    std::string speaker;
    std::string place;
    std::string date;
    std::string licence;
    std::vector<std::string> imported; // sound file names, in the order they were imported

    bool operator==(const VoiceCard&) const = default;
};

// Unknown keys and lines without one are passed over, as are imported names that are not the
// program's sound names. Refused, with a sentence naming the file and the line: more than
// kMaxVoiceCardBytes, text that is not UTF-8, a control character (tabs aside), a field longer
// than kMaxVoiceCardField.
Outcome<VoiceCard, std::string> parseVoiceCard(std::span<const std::uint8_t> bytes);

std::string formatVoiceCard(const VoiceCard& card);

// Why a field a person typed cannot be kept (too long, not UTF-8, a control character), or
// nothing when it can.
std::optional<std::string> voiceCardFieldFault(std::string_view text);

} // namespace lember
