#pragma once

// A voice as it travels between people: its files by name, as bytes, before they are kept
// anywhere. The shelf keeps them in a folder, the page in the browser's storage; both take them
// through these checks. Only the 62 sound names and the card's name are ever taken from an
// archive (at its top or in one folder), and never as a path; a sound must be a wave file the
// program plays, the card must pass its limits, and a name given twice is refused. Every refusal
// is a sentence that says what was wrong and with which file.

#include "sound/Outcome.h"
#include "sound/WaveFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lember {

// Nothing when an action succeeded; otherwise the sentence that says why it did not.
using Failure = std::optional<std::string>;

// The largest file a voice takes: a sound's cap, which the card's is far below.
inline constexpr std::size_t kMaxVoiceFileBytes = kMaxWaveFileBytes;

// The largest archive read at all: as much as every sound a voice may take, inflated.
inline constexpr std::size_t kMaxVoiceArchiveBytes = 64 * 1024 * 1024;

struct VoiceFile {
    std::string name; // a sound's file name or the card's
    std::vector<std::uint8_t> bytes;
};

struct VoiceArchive {
    std::vector<VoiceFile> files;    // in the archive's order
    std::vector<std::string> passed; // what else the archive held, not taken
};

// Whether a file of this name belongs to a voice: one of the 62 sounds or the card.
bool isVoiceFile(std::string_view name);

// The voice's files from a zip archive's bytes. Refused: an archive over kMaxVoiceArchiveBytes
// (voiceArchiveTooLarge), what the zip reader refuses, and a file name given twice. The files
// themselves are not checked here (voiceFilesFault).
Outcome<VoiceArchive, std::string> readVoiceArchive(std::span<const std::uint8_t> archive);

// The sentence that refuses an archive over kMaxVoiceArchiveBytes, for a caller that sees its
// size before it reads it.
std::string voiceArchiveTooLarge();

// Why these files cannot be a voice, in a sentence that names where they are (`from`, as in
// "В архиве …": "архиве", "папке"): a sound the program does not play, a card over its limits,
// no sound at all. Nothing when they can.
Failure voiceFilesFault(const std::vector<VoiceFile>& files, std::string_view from);

// A file's or a voice's name as the program's sentences quote it: «name».
std::string quotedName(std::string_view text);

// A wave refusal as a person reads it, in the program's language.
std::string waveFaultText(WaveFault fault);

} // namespace lember
