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

std::optional<LoadRequest> LoadRequests::take() {
    std::unique_lock lock(lock_);
    posted_.wait(lock, [this] { return stopped_ || waiting_.has_value(); });
    if (stopped_) {
        return std::nullopt;
    }
    return std::exchange(waiting_, std::nullopt);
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
