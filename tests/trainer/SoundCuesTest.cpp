/*
 * Tests that FileSoundCues turns each cue into exactly one request to a recording SoundPlayer,
 * with the expected file name and play mode. Letter sounds and the right cue play asynchronously,
 * while the wrong cue plays synchronously. Letter numbers outside 1..60 make no request at all.
 */
#include "trainer/SoundCues.h"

#include "tests/support/RecordingSoundPlayer.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lember {
namespace {

using test::PlayRequest;
using test::RecordingSoundPlayer;

TEST(FileSoundCues, EachCueIsOneRequestWithItsFileAndMode) {
    struct Case {
        const char* name;
        void (*cue)(SoundCues&);
        PlayRequest expected;
    };
    // Letters 1, 10 and 60 show that the file name uses the plain decimal number, with no padding.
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
    // Each case gets a fresh player, so the check sees only that one cue's requests.
    for (const Case& c : cases) {
        RecordingSoundPlayer player;
        FileSoundCues cues(player);
        c.cue(cues);
        EXPECT_EQ(player.requests, std::vector<PlayRequest>{c.expected}) << c.name;
    }
}

TEST(FileSoundCues, NumbersOutsideTheAlphabetNeverReachThePlayer) {
    RecordingSoundPlayer player;
    FileSoundCues cues(player);
    // The same bad numbers the trainer tests use: both sides of 1..60 and the int extremes.
    for (const LetterNumber n : {0, -1, 61, INT_MAX, INT_MIN}) {
        cues.playLetterSound(n);
    }
    EXPECT_TRUE(player.requests.empty());
}

} // namespace
} // namespace lember
