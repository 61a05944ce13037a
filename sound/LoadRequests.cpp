/*
 * Holds at most one waiting request under one mutex and numbers requests from a counter that each
 * post and supersede advances, so a changed number tells the loader it was overtaken.
 */
#include "sound/LoadRequests.h"

#include <utility>

namespace lember {

std::uint64_t LoadRequests::post(std::string fileName, PinnedFolders folders, PlayMode mode) {
    return post(LoadRequest{0, std::move(fileName), std::move(folders), mode, nullptr});
}

std::uint64_t LoadRequests::post(std::shared_ptr<const WaveClip> clip) {
    return post(LoadRequest{0, {}, {}, PlayMode::Asynchronous, std::move(clip)});
}

std::uint64_t LoadRequests::post(LoadRequest request) {
    std::uint64_t number = 0;
    std::optional<LoadRequest> replaced; // freed after the lock is let go
    {
        const std::lock_guard guard(lock_);
        // The first request is number 1; the number the callers give is overwritten here.
        number = ++latest_;
        request.number = number;
        replaced = std::exchange(waiting_, std::move(request));
    }
    posted_.notify_one();
    return number;
}

std::uint64_t LoadRequests::supersede() {
    std::optional<LoadRequest> dropped; // freed after the lock is let go
    const std::lock_guard guard(lock_);
    dropped = std::exchange(waiting_, std::nullopt);
    return ++latest_;
}

LoadRequests::Taken LoadRequests::take(Clock::time_point until) {
    std::unique_lock lock(lock_);
    const auto ready = [this] { return stopped_ || woken_ || waiting_.has_value(); };
    // The default limit means no limit, so it waits without a deadline.
    if (until == Clock::time_point::max()) {
        posted_.wait(lock, ready);
    } else {
        posted_.wait_until(lock, until, ready);
    }
    Taken taken;
    // Stop wins over a waiting request and a wake; a time-out leaves all three unset.
    if (stopped_) {
        taken.stopped = true;
    } else if (waiting_) {
        taken.request = std::exchange(waiting_, std::nullopt);
    } else {
        taken.woken = woken_;
    }
    // A wake that comes while a request waits is spent by that take, so it does not also end the
    // next one.
    woken_ = false;
    return taken;
}

void LoadRequests::wake() {
    {
        const std::lock_guard guard(lock_);
        // Wakes before the next take count as one.
        if (woken_) {
            return;
        }
        woken_ = true;
    }
    posted_.notify_one();
}

bool LoadRequests::isLatest(std::uint64_t number) const {
    const std::lock_guard guard(lock_);
    return !stopped_ && number == latest_;
}

void LoadRequests::stop() {
    {
        const std::lock_guard guard(lock_);
        stopped_ = true;
        waiting_.reset();
    }
    posted_.notify_all();
}

} // namespace lember
