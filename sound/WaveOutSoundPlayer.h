#pragma once

// The program's player on Windows: the clip player of ClipPlayer.h on the waveOut service, which
// keeps its device open while it runs: waveOut costs nothing while it waits for data.

#include "sound/ClipPlayer.h"

namespace lember {

class WaveOutSoundPlayer final : public ClipPlayer {
public:
    explicit WaveOutSoundPlayer(SoundFolders folders, MessageSink messages = {});
};

} // namespace lember
