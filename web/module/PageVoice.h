#pragma once

// A voice a person gives the page: the archive the desktop studio exports, checked by the same
// rules as the desktop's import (sound/VoiceArchive.h), and what the page needs of it: whose voice
// it is and its sounds by name. The page keeps the archive itself and reads it again on every
// start, so that what it plays has always passed these checks.

#include "sound/Outcome.h"
#include "sound/VoiceArchive.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lember {

// What the page says when the browser would not keep a voice (its storage is off or full): the
// voice is heard all the same until the page is closed.
inline constexpr std::string_view kVoiceNotKept =
    "Браузер не сохранил голос: он звучит, пока страница открыта.";

// What the page says when the module has no room for a file handed to it.
inline constexpr std::string_view kNoRoomForFile = "Не хватило памяти, чтобы прочитать файл.";

struct PageVoice {
    std::string speaker;           // from the voice's card; empty when it has none or says none
    std::vector<VoiceFile> sounds; // the sounds it has, in the archive's order; the card aside
};

// The voice in an archive's bytes, or the sentence that says why it is refused.
Outcome<PageVoice, std::string> readPageVoice(std::span<const std::uint8_t> archive);

// {"speaker": "…", "sounds": ["1z1.wav", …]} or {"refused": "sentence"}.
std::string pageVoiceJson(const Outcome<PageVoice, std::string>& voice);

} // namespace lember
