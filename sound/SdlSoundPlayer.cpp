/*
 * Constructs a ClipPlayer whose output device is an SdlOutputDevice, passing the folders and
 * message sink through.
 */
#include "sound/SdlSoundPlayer.h"

#include "sound/SdlOutputDevice.h"

namespace lember {

SdlSoundPlayer::SdlSoundPlayer(SoundFolders folders, MessageSink messages)
    : ClipPlayer(std::make_unique<SdlOutputDevice>(), std::move(folders), std::move(messages)) {}

} // namespace lember
