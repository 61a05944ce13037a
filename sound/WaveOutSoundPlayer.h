#pragma once

// The program's player on Windows: the clip player of ClipPlayer.h on the waveOut service.

#include "sound/ClipPlayer.h"

namespace lember {

class WaveOutSoundPlayer final : public ClipPlayer {
public:
    explicit WaveOutSoundPlayer(SoundFolders folders, MessageSink messages = {});
};

} // namespace lember
