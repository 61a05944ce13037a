#pragma once

// Opening the sound device can take the audio system a noticeable moment and holds its libraries'
// memory, and neither the first frame nor a window no one uses needs it. This player opens the real
// one when asked to, at the first sign of the learner (expectSound), or at the latest for the
// first sound.

#include "trainer/SoundCues.h"

#include <functional>
#include <memory>

namespace lember {

class DeferredSoundPlayer final : public SoundPlayer {
public:
    using Opener = std::function<std::unique_ptr<SoundPlayer>()>;

    explicit DeferredSoundPlayer(Opener open) : open_(std::move(open)) {}

    // Opens the real player unless it is open already.
    void open();
    bool isOpen() const { return player_ != nullptr; }

    void play(const std::string& fileName, PlayMode mode) override;
    // Opens the real player, or passes the word on to the one open.
    void expectSound() override;
    // Kept, and handed to the real player as soon as it is open.
    void setWaitHook(std::function<bool()> keepWaiting) override;

private:
    Opener open_;
    std::function<bool()> keepWaiting_;
    std::unique_ptr<SoundPlayer> player_;
};

} // namespace lember
