/*
 * Records every request. Only synchronous ones wait, and each such wait is counted either as heard
 * to the end or as cut.
 */
#include "tests/support/WaitingSoundPlayer.h"

#include <thread>

namespace lember::test {

void WaitingSoundPlayer::play(const std::string& fileName, PlayMode mode) {
    requests.push_back({fileName, mode});
    if (mode != PlayMode::Synchronous) {
        return;
    }
    const auto end = std::chrono::steady_clock::now() + cueLength;
    bool first = true;
    while (std::chrono::steady_clock::now() < end) {
        if (first && whileWaiting) {
            first = false;
            whileWaiting();
        }
        // The hook is asked before each 5 ms sleep. A false answer ends the wait early and counts
        // a cut; reaching cueLength counts a cue heard to the end.
        if (keepWaiting && !keepWaiting()) {
            ++cuesCut;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ++cuesHeardToTheEnd;
}

int WaitingSoundPlayer::synchronousRequests() const {
    int count = 0;
    for (const PlayRequest& request : requests) {
        count += request.mode == PlayMode::Synchronous ? 1 : 0;
    }
    return count;
}

} // namespace lember::test
