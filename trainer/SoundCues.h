#pragma once

// The trainer's three sound requests, and how each becomes a wave file played in one of two
// modes. The player itself lives in the sound library; nothing here touches audio.

#include "content/LetterCatalogue.h"
#include "content/SoundFiles.h"

#include <functional>
#include <string>
#include <string_view>

namespace lember {

class SoundCues {
public:
    virtual ~SoundCues() = default;

    // Letter n's sound, asynchronous; nothing at all for a number outside 1..60.
    virtual void playLetterSound(LetterNumber n) = 0;
    // The right-answer cue, asynchronous.
    virtual void playRightCue() = 0;
    // The wrong-answer cue, synchronous: returns when the cue has played to its end.
    virtual void playWrongCue() = 0;
};

enum class PlayMode {
    Asynchronous, // returns at once and replaces whatever is playing
    Synchronous,  // returns when the sound has ended
};

// Plays a wave file given by its bare name. A file that cannot be played is not the caller's
// error: the player falls back on its own.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::string& fileName, PlayMode mode) = 0;

    // While a synchronous request waits (for its file, and for its sound to be heard), the player
    // calls keepWaiting on the calling thread at least every 10 ms; when it returns false the wait
    // ends at once and the sound stops. The hook must not make sound requests itself. An empty
    // hook waits to the end. A player that never waits may ignore it. The hook is taken by value
    // because the players that wait keep it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void setWaitHook(std::function<bool()> keepWaiting) { static_cast<void>(keepWaiting); }

    // The learner is at the window (moving the pointer, pressing a key or a button), so a sound may
    // be asked for soon: a player that has let its device go while nothing played opens it again
    // now, so that the sound is not late. Cheap enough for every such event.
    virtual void expectSound() {}
};

// SoundCues on a SoundPlayer: each cue is one Play call with its file name and mode.
class FileSoundCues final : public SoundCues {
public:
    explicit FileSoundCues(SoundPlayer& player) : player_(player) {}

    void playLetterSound(LetterNumber n) override;
    void playRightCue() override;
    void playWrongCue() override;

private:
    SoundPlayer& player_;
};

} // namespace lember
