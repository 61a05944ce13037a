#include "trainer/SoundCues.h"

namespace lember {

void FileSoundCues::PlayLetterSound(LetterNumber n) {
    if (IsLetter(n)) {
        player_.Play(SoundFileName(n), PlayMode::Asynchronous);
    }
}

void FileSoundCues::PlayRightCue() {
    player_.Play(std::string(kRightCueFile), PlayMode::Asynchronous);
}

void FileSoundCues::PlayWrongCue() {
    player_.Play(std::string(kWrongCueFile), PlayMode::Synchronous);
}

} // namespace lember
