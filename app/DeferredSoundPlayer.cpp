#include "app/DeferredSoundPlayer.h"

namespace lember {

void DeferredSoundPlayer::Open() {
    if (player_ == nullptr && open_) {
        player_ = open_();
    }
}

void DeferredSoundPlayer::Play(const std::string& fileName, PlayMode mode) {
    Open();
    if (player_ != nullptr) {
        player_->Play(fileName, mode);
    }
}

} // namespace lember
