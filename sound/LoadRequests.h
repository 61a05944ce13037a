#pragma once

// The sound requests on their way to the player's loader thread. Only the newest request is ever
// worth hearing, so at most one waits: a new request takes the place of one still waiting, and a
// request already taken whose sound is not yet playing goes stale, which its loader sees through
// isLatest before it hands the sound on. The loader can also be woken without a request, when a
// request is expected soon, and can wait with a limit, to do something else once it has been idle
// that long. Safe to use from any thread.

#include "sound/SoundLookup.h"
#include "sound/WaveFile.h"
#include "trainer/SoundCues.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace lember {

struct LoadRequest {
    std::uint64_t number = 0;
    std::string fileName;
    // Where to look, pinned when the request was made.
    PinnedFolders folders;
    PlayMode mode = PlayMode::Asynchronous;
    // A sound held in memory (a take not yet kept), played in place of any file.
    std::shared_ptr<const WaveClip> clip;
};

class LoadRequests {
public:
    using Clock = std::chrono::steady_clock;

    // What a take ended with: a request, a wake, stop, or (none of them) the time limit.
    struct Taken {
        std::optional<LoadRequest> request;
        bool woken = false;
        bool stopped = false;
    };

    // Makes this the one waiting request, in place of any other; returns its number.
    std::uint64_t post(std::string fileName, PinnedFolders folders,
                       PlayMode mode = PlayMode::Asynchronous);
    // The same for a sound held in memory, always asynchronous.
    std::uint64_t post(std::shared_ptr<const WaveClip> clip);

    // Drops the waiting request and makes every request taken so far stale; returns a number
    // that is the latest until the next post or supersede. For a sound the caller plays itself,
    // which overtakes everything asked before it.
    std::uint64_t supersede();

    // Waits until a request is posted and takes it, until wake is called, or until `until`; ends
    // at once, stopped, once stop has been called. A request waiting is taken before a wake.
    Taken take(Clock::time_point until = Clock::time_point::max());

    // Ends the take that waits now, or else the next one, as woken, unless a request comes first.
    void wake();

    // True while no request came after the one with this number and stop has not been called.
    bool isLatest(std::uint64_t number) const;

    // Drops the waiting request and ends every take, a waiting one included, for good.
    void stop();

private:
    std::uint64_t post(LoadRequest request);

    mutable std::mutex lock_;
    std::condition_variable posted_;
    std::optional<LoadRequest> waiting_;
    std::uint64_t latest_ = 0;
    bool woken_ = false;
    bool stopped_ = false;
};

} // namespace lember
