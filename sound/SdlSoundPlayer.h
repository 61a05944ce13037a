#pragma once

// The program's player: the clip player of ClipPlayer.h on SDL's audio subsystem.

#include "sound/ClipPlayer.h"

namespace lember {

class SdlSoundPlayer final : public ClipPlayer {
public:
    explicit SdlSoundPlayer(SoundFolders folders, MessageSink messages = {});
};

} // namespace lember
