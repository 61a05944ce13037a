/*
 * Records each play request in order and stores the latest wait hook; it plays nothing and never
 * calls the hook.
 */
#include "tests/support/RecordingSoundPlayer.h"

#include <utility>

namespace lember::test {

void RecordingSoundPlayer::play(const std::string& fileName, PlayMode mode) {
    requests.push_back({fileName, mode});
}

void RecordingSoundPlayer::setWaitHook(std::function<bool()> keepWaiting) {
    waitHook = std::move(keepWaiting);
}

} // namespace lember::test
