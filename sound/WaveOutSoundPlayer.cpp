/*
 * Builds the Windows player as a ClipPlayer over a new WaveOutDevice, handing on the folders and
 * message sink and asking for kKeepOpen.
 */
#include "sound/WaveOutSoundPlayer.h"

#include "sound/WaveOutDevice.h"

namespace lember {

WaveOutSoundPlayer::WaveOutSoundPlayer(SoundFolders folders, MessageSink messages)
    : ClipPlayer(std::make_unique<WaveOutDevice>(), std::move(folders), std::move(messages),
                 kKeepOpen) {}

} // namespace lember
