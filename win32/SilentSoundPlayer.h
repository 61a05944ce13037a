#pragma once

// Stands in for the sound device until the Windows build has one: every request is accepted and
// nothing is heard, so the trainer runs exactly as with sound.

#include "trainer/SoundCues.h"

namespace lember::win32 {

class SilentSoundPlayer final : public SoundPlayer {
public:
    void play(const std::string&, PlayMode) override {}
};

} // namespace lember::win32
