#pragma once

// The voices a person has made or been given, each a folder under one shelf folder (the
// platform's per-user data folder): the 62 sound files under the program's own names and the
// voice's card (VoiceCard.h). Every file is written through writeFileAtomically, and a voice that
// comes from elsewhere is assembled in a hidden folder beside the others and renamed into place
// only when whole, so that a crash or a full disk never leaves half a voice, and a refused import
// changes nothing.
//
// What comes from another person, an archive or a folder, is untrusted: only the 62 sound names
// and the card's name are ever taken from it (inside an archive, at its top or in one folder),
// and never as a path; a sound must be a wave file the program plays, the card must pass its
// limits, a symbolic link or a name given twice is refused. Every refusal is a sentence that says
// what was wrong and with which file.

#include "content/SoundFiles.h"
#include "sound/Outcome.h"
#include "sound/VoiceArchive.h"
#include "sound/VoiceCard.h"
#include "sound/WaveFile.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lember {

// Where each of a voice's sounds comes from when the trainer speaks with it.
enum class SoundSource {
    Own,      // the voice lacks it: the program's own sound is heard
    Recorded, // recorded in the studio
    Imported, // taken from a file
};

using SoundSources = std::array<SoundSource, kSoundFileCount>;

// Why a person's name for a voice cannot be a folder's on every platform, or nothing.
Failure voiceNameFault(std::string_view name);

struct VoiceImport {
    std::string voice;
    int sounds = 0;                  // how many of the 62 came with it
    std::vector<std::string> passed; // what else the archive held, not taken
};

class VoiceShelf {
public:
    explicit VoiceShelf(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path voiceFolder(std::string_view voice) const;

    // The voices on the shelf, by name; none when the shelf does not exist yet.
    std::vector<std::string> voices() const;
    bool has(std::string_view voice) const;

    Failure create(std::string_view voice, const VoiceCard& card);
    Failure rename(std::string_view from, std::string_view to);
    Failure remove(std::string_view voice);

    Outcome<VoiceCard, std::string> card(std::string_view voice) const;
    Failure setCard(std::string_view voice, const VoiceCard& card);
    SoundSources sources(std::string_view voice) const;

    // Keeps a processed take as the voice's sound of that name (16-bit PCM), and marks it
    // recorded or imported on the card.
    Failure keep(std::string_view voice, std::string_view soundName, const WaveClip& clip,
                 SoundSource source);

    // The voice as one zip archive: its card and every sound it has, at the archive's top.
    Failure exportTo(std::string_view voice, const std::filesystem::path& archive) const;

    // A voice from an archive's bytes or from a folder, as a new voice of the given name.
    Outcome<VoiceImport, std::string> importArchive(std::span<const std::uint8_t> archive,
                                                    std::string_view voice);
    Outcome<VoiceImport, std::string> importFolder(const std::filesystem::path& source,
                                                   std::string_view voice);

private:
    Outcome<VoiceImport, std::string> install(const std::vector<VoiceFile>& files,
                                              std::string_view voice, std::string_view from);
    Failure writeCard(std::string_view voice, const VoiceCard& card) const;
    // Writes the files into a hidden folder on the shelf and renames it to the voice's.
    Failure assemble(const std::vector<VoiceFile>& files, std::string_view voice) const;

    std::filesystem::path folder_;
};

} // namespace lember
