#pragma once

// The sound player every test and benchmark that drives the trainer or a window plays through:
// it records each request, in order, and the wait hook it was given last, and plays nothing.

#include "trainer/SoundCues.h"

#include <functional>
#include <string>
#include <vector>

namespace lember::test {

struct PlayRequest {
    std::string fileName;
    PlayMode mode;
    friend bool operator==(const PlayRequest&, const PlayRequest&) = default;
};

class RecordingSoundPlayer final : public SoundPlayer {
public:
    void play(const std::string& fileName, PlayMode mode) override;
    void setWaitHook(std::function<bool()> keepWaiting) override;

    std::vector<PlayRequest> requests;
    std::function<bool()> waitHook;
};

} // namespace lember::test
