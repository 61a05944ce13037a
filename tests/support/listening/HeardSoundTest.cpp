// The measure of a sound that other sounds follow after a pause: the right-answer cue, and the
// next question's letter a second later in the same recording.

#include "tests/support/listening/HeardSound.h"

#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <vector>

namespace lember::test {
namespace {

constexpr int kRate = 44100;
constexpr double kReach = 0.25;

// A mono tone, loud enough to be heard from its first frame to its last.
Frames tone(double seconds, double hertz) {
    Frames out{kRate, 1, {}};
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t f = 0; f < frames; ++f) {
        out.samples.push_back(
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * double(f) / kRate)));
    }
    return out;
}

void append(Frames& recording, const Frames& sound) {
    recording.samples.insert(recording.samples.end(), sound.samples.begin(), sound.samples.end());
}

void appendSilence(Frames& recording, double seconds) {
    recording.samples.resize(recording.samples.size() + static_cast<std::size_t>(seconds * kRate));
}

struct FollowedCase {
    const char* what;
    double cueSeconds;   // how long the cue sounds in the recording; its file lasts 0.44 s
    double pauseSeconds; // silence before the sound that follows it
    std::optional<double> reach;
    double heardSeconds; // how long the measure hears it sound
};

TEST(HeardSound, ACueFollowedAfterAPauseIsMeasuredAsLongAsItReallySounds) {
    const Frames cue = tone(0.44, 440);
    const Frames next = tone(0.4, 660);
    const FollowedCase cases[] = {
        {"whole, measured to the recording's end", 0.44, 0.56, std::nullopt, 1.40},
        {"whole, measured only past its end", 0.44, 0.56, kReach, 0.44},
        // A cue drawn out by 0.1 s stays longer than its file by more than the tolerance.
        {"drawn out, measured only past its end", 0.54, 0.46, kReach, 0.54},
    };
    for (const FollowedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Frames recording{kRate, 1, {}};
        appendSilence(recording, 0.2);
        append(recording, tone(c.cueSeconds, 440));
        appendSilence(recording, c.pauseSeconds);
        append(recording, next);
        appendSilence(recording, 0.2);

        const std::vector<HeardSound> heard = hearInTurn(recording, {cue}, c.reach);
        ASSERT_EQ(heard.size(), 1u);
        ASSERT_TRUE(heard[0].found);
        EXPECT_NEAR(recording.seconds(heard[0].startFrame), 0.2, 0.001);
        EXPECT_NEAR(heard[0].soundingSeconds, c.heardSeconds, 0.002);
        EXPECT_EQ(shortcomings(heard[0], HearingLimits{}).empty(),
                  std::abs(c.heardSeconds - 0.44) < 0.02);
    }
}

} // namespace
} // namespace lember::test
