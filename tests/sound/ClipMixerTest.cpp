#include "sound/ClipMixer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace lember {
namespace {

constexpr std::size_t kFade = 64;

std::vector<float> constant(float value, std::size_t frames) {
    return std::vector<float>(frames, value);
}

std::vector<float> mixFrames(ClipMixer& mixer, std::size_t frames, std::size_t channels = 1) {
    std::vector<float> out(frames * channels, 99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(ClipMixer, ASwitchFadesTheOldClipOutWithoutAJump) {
    ClipMixer mixer(1, kFade);
    mixer.start(constant(0.5f, 1000), 1);
    const std::vector<float> before = mixFrames(mixer, 100);
    EXPECT_EQ(before, constant(0.5f, 100));

    mixer.start(constant(0.0f, 1000), 2);
    const std::vector<float> after = mixFrames(mixer, 200);
    float previous = before.back();
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_LE(std::abs(after[i] - previous), 0.5f / kFade + 1e-6f) << "frame " << i;
        previous = after[i];
    }
    EXPECT_GT(after[0], 0.45f);
    EXPECT_EQ(after[kFade - 1], 0.0f);
    EXPECT_TRUE(std::all_of(after.begin() + kFade, after.end(), [](float v) { return v == 0.0f; }));
}

TEST(ClipMixer, AClipReplacedBeforeItSoundedIsNeverHeard) {
    ClipMixer mixer(2, kFade);
    mixer.start(constant(0.5f, 400), 1);
    mixer.start(constant(0.25f, 400), 2);
    const std::vector<float> out = mixFrames(mixer, 300, 2);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 400), constant(0.25f, 400));
    EXPECT_TRUE(std::all_of(out.begin() + 400, out.end(), [](float v) { return v == 0.0f; }));
}

TEST(ClipMixer, ReportsStartAndEndOfTheCurrentClipOnce) {
    ClipMixer mixer(1, kFade);
    std::vector<float> out(100);
    EXPECT_FALSE(mixer.mix(out.data(), 100).started);

    mixer.start(constant(0.5f, 150), 7);
    const ClipMixer::Events first = mixer.mix(out.data(), 100);
    EXPECT_TRUE(first.started);
    EXPECT_FALSE(first.finished);
    EXPECT_EQ(mixer.finishedId(), 0u);

    const ClipMixer::Events second = mixer.mix(out.data(), 100);
    EXPECT_FALSE(second.started);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(mixer.finishedId(), 7u);
    EXPECT_EQ(out[49], 0.5f);
    EXPECT_EQ(out[50], 0.0f);

    const ClipMixer::Events idle = mixer.mix(out.data(), 100);
    EXPECT_FALSE(idle.started || idle.finished);
}

TEST(ClipMixer, AClipCutOffOrEmptyCountsAsEnded) {
    ClipMixer mixer(1, kFade);
    std::vector<float> out(10);
    mixer.start(constant(0.5f, 1000), 1);
    mixer.mix(out.data(), 10);
    mixer.start(constant(0.5f, 1000), 2);
    EXPECT_EQ(mixer.finishedId(), 1u);
    mixer.start({}, 3);
    EXPECT_EQ(mixer.finishedId(), 3u);
}

TEST(ClipMixer, HandsBackTheBuffersItLetsGo) {
    ClipMixer mixer(1, kFade);
    std::vector<float> out(10);
    EXPECT_TRUE(mixer.start(constant(0.1f, 20), 1).empty());
    // Not yet sounded: dropped at once.
    EXPECT_EQ(mixer.start(constant(0.2f, 20), 2), constant(0.1f, 20));
    mixer.mix(out.data(), 10);
    // Sounding: kept to fade out, so nothing comes back yet.
    EXPECT_TRUE(mixer.start(constant(0.3f, 20), 3).empty());
    mixer.mix(out.data(), 10);
    // The fading clip is let go when the next one takes its place.
    EXPECT_EQ(mixer.start(constant(0.4f, 20), 4), constant(0.2f, 20));
}

} // namespace
} // namespace lember
