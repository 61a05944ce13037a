#pragma once

// A player that waits for its synchronous cue the way the program's real one does: the request
// lasts `cueLength` unless the wait hook says stop, and the hook is asked every 5 ms. It records
// every request and runs `whileWaiting` once, as a wait begins.

#include "tests/support/RecordingSoundPlayer.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lember::test {

class WaitingSoundPlayer final : public SoundPlayer {
public:
    void play(const std::string& fileName, PlayMode mode) override;
    void setWaitHook(std::function<bool()> hook) override { keepWaiting = std::move(hook); }

    int synchronousRequests() const;

    std::chrono::milliseconds cueLength{300};
    std::function<void()> whileWaiting;
    std::function<bool()> keepWaiting;
    std::vector<PlayRequest> requests;
    int cuesHeardToTheEnd = 0;
    int cuesCut = 0;
};

} // namespace lember::test
