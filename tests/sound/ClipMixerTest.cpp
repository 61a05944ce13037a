#include "sound/ClipMixer.h"

#include "sound/AlertSound.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace lember {
namespace {

constexpr std::size_t kFade = 64;

std::vector<float> constant(float value, std::size_t frames) {
    return std::vector<float>(frames, value);
}

// +1, -1, +1, ...: the highest frequency a clip can hold, at full scale.
std::vector<float> alternating(std::size_t samples, std::size_t channels = 1) {
    std::vector<float> out(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = (i / channels) % 2 == 0 ? 1.0f : -1.0f;
    }
    return out;
}

std::vector<float> mixFrames(ClipMixer& mixer, std::size_t frames, std::size_t channels = 1) {
    std::vector<float> out(frames * channels, 99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// Mixes until the mixer has nothing left, and returns all of it.
std::vector<float> mixToTheEnd(ClipMixer& mixer, std::size_t channels) {
    std::vector<float> all;
    for (int block = 0; block < 1000; ++block) {
        std::vector<float> out(100 * channels);
        const bool finished = mixer.mix(out.data(), 100).finished;
        all.insert(all.end(), out.begin(), out.end());
        if (finished) {
            // And a little of the silence after it.
            mixer.mix(out.data(), 100);
            all.insert(all.end(), out.begin(), out.end());
            break;
        }
    }
    return all;
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float v : samples) {
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

TEST(ClipMixer, ASwitchFadesTheOldClipOutWithoutAJump) {
    ClipMixer mixer(1, kFade);
    mixer.start(constant(0.5f, 1000), 1);
    mixFrames(mixer, kFade); // past the clip's rise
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

// Full-scale clips switched at every stage of the old one's life; the two gains of a switch add up
// to one, so the sum never passes full scale, and a switch between equal levels keeps the level.
TEST(ClipMixer, SwitchesBetweenFullScaleClipsStayWithinFullScale) {
    struct Case {
        std::string name;
        std::size_t channels;
        std::vector<float> first;
        std::vector<float> second;
        std::size_t playedBeforeSwitch; // frames of the first clip heard before the switch
        bool sameLevelThroughout;
    };
    const std::vector<Case> cases = {
        {"ConstantToConstant", 1, constant(1.0f, 2000), constant(1.0f, 2000), 500, true},
        {"NegativeToNegativeStereo", 2, constant(-1.0f, 4000), constant(-1.0f, 4000), 500, true},
        {"AlternatingInStep", 1, alternating(2000), alternating(2000), 500, true},
        {"AlternatingStereo", 2, alternating(4000, 2), alternating(4000, 2), 501, false},
        {"DuringTheFirstClipsRise", 1, constant(1.0f, 2000), constant(1.0f, 2000), 10, false},
        {"JustBeforeTheFirstClipsEnd", 1, constant(1.0f, 520), constant(1.0f, 2000), 500, false},
        {"OppositeSigns", 1, constant(1.0f, 2000), constant(-1.0f, 2000), 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipMixer mixer(static_cast<int>(c.channels), kFade);
        mixer.start(c.first, 1);
        const std::vector<float> before = mixFrames(mixer, c.playedBeforeSwitch, c.channels);
        mixer.start(c.second, 2);
        const std::vector<float> after = mixToTheEnd(mixer, c.channels);
        EXPECT_LE(peakOf(before), 1.0f);
        EXPECT_LE(peakOf(after), 1.0f);
        if (c.sameLevelThroughout) {
            // From the switch to the start of the second clip's fall at its end.
            const std::size_t steady = c.second.size() - kFade * c.channels;
            for (std::size_t i = 0; i < steady; ++i) {
                ASSERT_NEAR(std::abs(after[i]), 1.0f, 1e-6f) << "sample " << i;
            }
        }
    }
}

// Requests in quick succession: clips replaced during a switch, and some before they sounded.
TEST(ClipMixer, ClipsStartedInQuickSuccessionStayWithinFullScale) {
    for (const std::size_t channels : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        ClipMixer mixer(static_cast<int>(channels), kFade);
        float peak = 0.0f;
        std::uint64_t id = 0;
        for (const std::size_t heard : {500u, 32u, 16u, 0u, 7u, 1u, 0u, 0u, 63u, 64u, 65u, 3u}) {
            ++id;
            mixer.start(id % 3 == 0 ? alternating(4000 * channels, channels)
                                    : constant(1.0f, 4000 * channels),
                        id);
            peak = std::max(peak, peakOf(mixFrames(mixer, heard, channels)));
        }
        peak = std::max(peak, peakOf(mixToTheEnd(mixer, channels)));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.99f);
    }
}

// Whatever a clip starts and ends with, the output rises from silence and falls back to it, in
// steps no larger than a fade's; the alert goes the same way.
TEST(ClipMixer, EveryClipRisesFromAndFallsBackToSilence) {
    struct Case {
        std::string name;
        std::size_t channels;
        std::vector<float> samples;
    };
    std::vector<float> cutMidWave(3000);
    for (std::size_t i = 0; i < cutMidWave.size(); ++i) {
        // A 441 Hz wave cut at its crest at both ends.
        cutMidWave[i] = static_cast<float>(
            std::cos(2.0 * std::numbers::pi * 441.0 * static_cast<double>(i) / 44100.0));
    }
    std::vector<float> alert = synthesiseAlert({44100, 2});
    const std::vector<Case> cases = {
        {"FullScaleConstant", 1, constant(1.0f, 1000)},
        {"NegativeFullScaleStereo", 2, constant(-1.0f, 2000)},
        {"CutMidWave", 1, cutMidWave},
        {"Alert", 2, alert},
        {"ShorterThanTwoFades", 1, constant(1.0f, kFade / 2)},
        {"OneFrame", 2, constant(1.0f, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipMixer mixer(static_cast<int>(c.channels), kFade);
        mixer.start(c.samples, 1);
        const std::vector<float> out = mixToTheEnd(mixer, c.channels);
        ASSERT_GE(out.size(), c.samples.size());
        const std::size_t last = c.samples.size() - 1;
        for (std::size_t channel = 0; channel < c.channels; ++channel) {
            EXPECT_LE(std::abs(out[channel]), 1.0f / kFade + 1e-6f);
            EXPECT_LE(std::abs(out[last - channel]), 1.0f / kFade + 1e-6f);
        }
        float previous = 0.0f;
        const float largestStep = 1.0f / kFade + 2.0f * std::numbers::pi_v<float> * 441 / 44100;
        for (std::size_t i = 0; i < out.size(); i += c.channels) {
            ASSERT_LE(std::abs(out[i] - previous), largestStep) << "frame " << i / c.channels;
            previous = out[i];
        }
        EXPECT_EQ(previous, 0.0f);
        // Still heard: nothing is faded away entirely.
        EXPECT_GT(peakOf(out), 0.0f);
    }
}

TEST(ClipMixer, AClipReplacedBeforeItSoundedIsNeverHeard) {
    ClipMixer mixer(2, kFade);
    mixer.start(constant(0.5f, 400), 1);
    mixer.start(constant(0.25f, 400), 2);
    const std::vector<float> out = mixFrames(mixer, 300, 2);
    for (std::size_t i = 0; i < 400; ++i) {
        EXPECT_GT(out[i], 0.0f) << i;
        EXPECT_LE(out[i], 0.25f) << i;
    }
    EXPECT_EQ(out[200], 0.25f);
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
    EXPECT_GT(out[49], 0.0f);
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
