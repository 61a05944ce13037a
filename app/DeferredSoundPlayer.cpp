/*
 * Makes the player from open_ only when first needed, then hands each play request to it.
 */
#include "app/DeferredSoundPlayer.h"

namespace lember {

void DeferredSoundPlayer::open() {
    // A null result from open_ leaves player_ null, so the next call tries open_ again.
    if (player_ == nullptr && open_) {
        player_ = open_();
    }
}

void DeferredSoundPlayer::play(const std::string& fileName, PlayMode mode) {
    open();
    // With no player made, the sound is dropped.
    if (player_ != nullptr) {
        player_->play(fileName, mode);
    }
}

} // namespace lember
