/*
 * Turns each cue into one play call: letter sounds and the right cue play asynchronously, the
 * wrong cue synchronously.
 */
#include "trainer/SoundCues.h"

namespace lember {

void FileSoundCues::playLetterSound(LetterNumber n) {
    if (isLetter(n)) {
        player_.play(soundFileName(n), PlayMode::Asynchronous);
    }
}

void FileSoundCues::playRightCue() {
    player_.play(std::string(kRightCueFile), PlayMode::Asynchronous);
}

void FileSoundCues::playWrongCue() {
    player_.play(std::string(kWrongCueFile), PlayMode::Synchronous);
}

} // namespace lember
