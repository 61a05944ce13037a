/*
 * Delays building the real player until open(), expectSound() or the first play(), then forwards
 * calls to it; a wait hook set earlier is kept and handed over once the player exists.
 */
#include "trainer/DeferredSoundPlayer.h"

namespace lember {

void DeferredSoundPlayer::open() {
    // An empty opener, or one that returns null, leaves the player closed, so the next call tries
    // to open again.
    if (player_ == nullptr && open_) {
        player_ = open_();
        if (player_ != nullptr && keepWaiting_) {
            player_->setWaitHook(keepWaiting_);
        }
    }
}

void DeferredSoundPlayer::play(const std::string& fileName, PlayMode mode) {
    open();
    if (player_ != nullptr) {
        player_->play(fileName, mode);
    }
}

void DeferredSoundPlayer::expectSound() {
    if (player_ == nullptr) {
        open();
    } else {
        player_->expectSound();
    }
}

void DeferredSoundPlayer::setWaitHook(std::function<bool()> keepWaiting) {
    keepWaiting_ = std::move(keepWaiting);
    if (player_ != nullptr) {
        player_->setWaitHook(keepWaiting_);
    }
}

} // namespace lember
