#pragma once

// The player behind SoundCues, whatever the output device. The player has a thread of its own: it
// opens the output device when the player is made, so that making the player costs the program's
// start nothing, and then loads the sounds of all requests. The device is the only part that
// depends on a platform's sound service (see OutputDevice).
//
// Once nothing has been asked for or played for the idle time given (kIdleClose unless told), the
// thread closes the device, so that an idle program keeps no device running (a device that takes
// data as fast as it is given costs a whole core), and opens it again at the next request or
// expectSound. A device that reports itself lost (its sound server went away) is closed and opened
// anew at the next request, so that a restarted server is heard again.
//
// A request returns at once without touching the file: the player's thread finds, reads, checks
// and converts it. Only the newest request counts: one overtaken by a newer request before its
// sound was ready is never heard. A relative sound folder means the working directory of the
// moment the request is made.
//
// A synchronous request waits on the caller's thread: first for its sound to be ready, at most
// kFileWait, then for it to be handed to the device to its end, never longer than its length plus
// a fixed slack, whatever the device does. A sound not ready in time (a file that does not answer,
// a device still opening) is replaced by the built-in alert. While it waits it asks the wait hook,
// if one is set, whether to go on; told no, it stops the sound and returns at once.
//
// A sound file that is missing or refused plays the built-in alert instead, in the same mode. A
// file that exists but is refused is also named once, with its folder and the reason, in one line
// to the message sink (standard error unless told otherwise). When no output device opens, the
// player times the synchronous waits itself as if the sounds played.
//
// All calls come from one thread (the window's); the loading runs on the player's thread and the
// mixing on the device's. Closing the player drops the requests still to be loaded and silences
// what plays. It waits at most kCloseWait for the player's thread to close the device and end;
// a thread blocked in a file or in the device is left behind rather than waited for.

#include "sound/OutputDevice.h"
#include "sound/SoundLookup.h"
#include "trainer/SoundCues.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace lember {

class ClipPlayer : public SoundPlayer {
public:
    using Output = OutputDevice::Description;
    // Takes one line for a person, without its line end.
    using MessageSink = std::function<void(const std::string& line)>;

    // The longest a synchronous request waits for its sound to be loaded: several times what the
    // largest file the reader takes costs on a busy machine (the sound benchmark's figure).
    static constexpr std::chrono::milliseconds kFileWait{1000};
    // The longest closing the player waits for its thread.
    static constexpr std::chrono::milliseconds kCloseWait{500};
    // How long the device stays open with nothing asked for or playing: longer than a learner
    // looks at a card between two presses, so that only a pause lets it go.
    static constexpr std::chrono::milliseconds kIdleClose{20000};
    // As the idle time: the device stays open until the player closes.
    static constexpr std::chrono::milliseconds kKeepOpen = std::chrono::milliseconds::max();

    ClipPlayer(std::unique_ptr<OutputDevice> device, SoundFolders folders,
               MessageSink messages = {}, std::chrono::milliseconds idleClose = kIdleClose);
    ~ClipPlayer() override;
    ClipPlayer(const ClipPlayer&) = delete;
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    void play(const std::string& fileName, PlayMode mode) override;
    void setWaitHook(std::function<bool()> keepWaiting) override;
    void expectSound() override;

    // Where the requests from now on look for their files: a voice chosen while the program runs
    // is heard from the next press on.
    void setFolders(SoundFolders folders);
    const SoundFolders& folders() const { return folders_; }
    // Plays a file from these folders alone (the program's own sound as a model), or a sound held
    // in memory (a take not yet kept); both asynchronously, as the newest request.
    void playFrom(const std::string& fileName, const SoundFolders& folders);
    void playClip(WaveClip clip);

    // For tests and measurements; each first waits, without a limit, for the device to have
    // opened or failed to. The device last opened, its driver empty when none could be opened:
    Output device() const;
    // How many clips have begun to sound and how many have played to their end, when the latest
    // one's first samples were handed to the device, and how many frames the device has been
    // handed since, that one's first included: how far it has got while it still plays.
    struct Progress {
        std::uint64_t clipsStarted = 0;
        std::uint64_t clipsFinished = 0;
        std::chrono::steady_clock::time_point lastStart;
        std::uint64_t framesSinceLastStart = 0;
    };
    Progress playbackProgress() const;

private:
    struct Shared; // what the player's thread shares with the caller; may outlive the player
    struct Sound;
    void playAndWait(Sound sound);

    std::shared_ptr<Shared> shared_;
    SoundFolders folders_;
    std::function<bool()> keepWaiting_;
    std::chrono::steady_clock::time_point lastExpected_;
    std::thread thread_;
};

} // namespace lember
