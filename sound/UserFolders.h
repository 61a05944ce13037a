#pragma once

// Where the program keeps what a person makes: the voices in the per-user data folder and the one
// settings file (the chosen voice) in the per-user configuration folder. Nothing is written there
// until the person uses the studio.
//
// On Linux (and the web edition's file system) these follow the XDG base directories:
// $XDG_DATA_HOME (else ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config), each with the
// program's folder below. On Windows both lie in the roaming application data folder (%APPDATA%).

#include "sound/SoundLookup.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lember {

struct UserFolders {
    std::filesystem::path voices;   // empty when no folder can be told
    std::filesystem::path settings; // the settings file; empty likewise
};

// The folders from the environment as `variable` reports it (std::getenv in the program; a table
// in tests). A relative or empty value counts as unset, as the XDG rules say.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
UserFolders userFolders(const EnvironmentLookup& variable);
UserFolders userFolders();

// The voice the settings file names; nothing when there is no file, it cannot be read, or it
// names no voice. A file of more than a few kilobytes is not read.
std::optional<std::string> readChosenVoice(const std::filesystem::path& settings);

// Writes the settings file anew (its folder made if need be), naming the voice, or none for the
// program's own sounds. Nothing on success, else the sentence why not.
std::optional<std::string> writeChosenVoice(const std::filesystem::path& settings,
                                            const std::optional<std::string>& voice);

// The program's search order (trainer/SoundSearchOrder.h) with the voice the settings file
// chooses, when it is on the shelf, just before the program's own sounds: the working directory,
// the voice, the own sounds, so that a voice lacking some sounds still speaks every letter. Reads
// the settings file; writes nothing.
SoundFolders soundFoldersWithVoice(const std::filesystem::path& ownSounds, const UserFolders& user);

} // namespace lember
