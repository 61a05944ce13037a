#include "trainer/SoundCues.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lember {
namespace {

struct PlayCall {
    std::string fileName;
    PlayMode mode;
    friend bool operator==(const PlayCall&, const PlayCall&) = default;
};

class RecordingPlayer final : public SoundPlayer {
public:
    void play(const std::string& fileName, PlayMode mode) override {
        calls.push_back({fileName, mode});
    }
    std::vector<PlayCall> calls;
};

TEST(FileSoundCues, EachCueIsOneRequestWithItsFileAndMode) {
    struct Case {
        const char* name;
        void (*cue)(SoundCues&);
        PlayCall expected;
    };
    const Case cases[] = {
        {"letter 1",
         [](SoundCues& c) { c.playLetterSound(1); },
         {"1z1.wav", PlayMode::Asynchronous}},
        {"letter 10",
         [](SoundCues& c) { c.playLetterSound(10); },
         {"1z10.wav", PlayMode::Asynchronous}},
        {"letter 60",
         [](SoundCues& c) { c.playLetterSound(60); },
         {"1z60.wav", PlayMode::Asynchronous}},
        {"right", [](SoundCues& c) { c.playRightCue(); }, {"1Error2.wav", PlayMode::Asynchronous}},
        {"wrong", [](SoundCues& c) { c.playWrongCue(); }, {"1Error.wav", PlayMode::Synchronous}},
    };
    for (const Case& c : cases) {
        RecordingPlayer player;
        FileSoundCues cues(player);
        c.cue(cues);
        EXPECT_EQ(player.calls, std::vector<PlayCall>{c.expected}) << c.name;
    }
}

TEST(FileSoundCues, NumbersOutsideTheAlphabetNeverReachThePlayer) {
    RecordingPlayer player;
    FileSoundCues cues(player);
    for (const LetterNumber n : {0, -1, 61, INT_MAX, INT_MIN}) {
        cues.playLetterSound(n);
    }
    EXPECT_TRUE(player.calls.empty());
}

} // namespace
} // namespace lember
