#pragma once

// The player behind SoundCues, on SDL's audio subsystem. The player has a thread of its own: it
// opens the one output device when the player is made, so that making the player costs the
// program's start nothing, and then loads the sounds of asynchronous requests. The device runs
// with a small buffer, so a request is heard within a few hundredths of a second.
//
// An asynchronous request returns at once without touching the file: the player's thread finds,
// reads, checks and converts it, then lets it replace what is playing. Only the newest request
// counts: one overtaken by a newer request before its sound was ready is never heard. A relative
// sound folder means the working directory of the moment the request is made. A synchronous
// request loads its file on the calling thread, drops every asynchronous request still on its way,
// and returns when its sound has been handed to the device to its end, never waiting longer than
// the sound's length plus a fixed slack, whatever the device does. While it waits it asks the wait
// hook, if one is set, whether to go on; told no, it stops the sound and returns at once.
//
// A sound file that is missing, unreadable or refused plays the built-in alert instead, in the
// same mode. When no output device opens, the player runs on SDL's silent driver with the same
// timing; when even that fails it times the synchronous wait itself. Nothing is ever reported.
//
// All calls come from one thread (the window's); the loading runs on the player's thread and the
// mixing on SDL's audio thread. Closing the player drops the requests still to be loaded.

#include "sound/SoundLookup.h"
#include "trainer/SoundCues.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lember {

class SdlSoundPlayer final : public SoundPlayer {
public:
    // Looks for sounds in DefaultSoundFolders().
    SdlSoundPlayer();
    explicit SdlSoundPlayer(SoundFolders folders);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const std::string& fileName, PlayMode mode) override;
    void setWaitHook(std::function<bool()> keepWaiting) override;

    // The device the sound goes to. Driver is SDL's driver name ("dummy" when playing silently)
    // and empty when no device could be opened at all.
    struct Output {
        std::string driver;
        int sampleRate = 0;
        int channels = 0;
        int bufferFrames = 0;
    };
    const Output& device() const;

    // How many clips have begun to sound and how many have played to their end, and when the
    // latest one's first samples were handed to the device. For tests and for measuring latency.
    struct Progress {
        std::uint64_t clipsStarted = 0;
        std::uint64_t clipsFinished = 0;
        std::chrono::steady_clock::time_point lastStart;
    };
    Progress playbackProgress() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace lember
