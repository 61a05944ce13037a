#include "sound/AlertSound.h"
#include "sound/ClipConversion.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace lember {
namespace {

WaveClip constantClip(int rate, int channels, std::size_t frames, float value) {
    WaveClip clip;
    clip.sampleRate = rate;
    clip.channels = channels;
    clip.samples.assign(frames * static_cast<std::size_t>(channels), value);
    return clip;
}

TEST(ClipConversion, ResamplesToTheOutputRateKeepingTheWholeLength) {
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case{22050, 1}, Case{8000, 1}, Case{48000, 2}, Case{96000, 2}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        const std::size_t frames = static_cast<std::size_t>(c.rate) * 3 / 10;
        const auto out = convertClip(constantClip(c.rate, c.channels, frames, 0.25f), {44100, 2});
        ASSERT_TRUE(out.has_value());
        ASSERT_EQ(out->size() % 2, 0u);
        const double expected = 0.3 * 44100;
        EXPECT_NEAR(static_cast<double>(out->size() / 2), expected, expected * 0.01);
        // The middle of a constant clip stays at its level in both channels.
        const std::size_t middle = out->size() / 4 * 2;
        EXPECT_NEAR((*out)[middle], 0.25f, 0.01f);
        EXPECT_NEAR((*out)[middle + 1], 0.25f, 0.01f);
    }
}

TEST(ClipConversion, LeavesAClipInTheOutputFormatUnchanged) {
    WaveClip clip = constantClip(44100, 2, 10, 0.0f);
    clip.samples[3] = 0.75f;
    EXPECT_EQ(convertClip(clip, {44100, 2}), clip.samples);
}

TEST(ClipConversion, RefusesWhatWouldComeOutTooLong) {
    // The cap is on the converted length: exactly the longest clip passes, one frame more fails.
    const std::size_t limit = static_cast<std::size_t>(kMaxClipSeconds) * 8000;
    EXPECT_TRUE(convertClip(constantClip(8000, 1, limit, 0.1f), {16000, 1}).has_value());
    EXPECT_FALSE(convertClip(constantClip(8000, 1, limit + 1, 0.1f), {16000, 1}).has_value());
    EXPECT_FALSE(convertClip(WaveClip{}, {44100, 2}).has_value());
}

TEST(AlertSound, IsShortSoftAndStartsAndEndsInSilence) {
    for (const OutputFormat format : {OutputFormat{44100, 2}, OutputFormat{48000, 1}}) {
        SCOPED_TRACE(testing::Message() << format.sampleRate << " Hz");
        const std::vector<float> alert = synthesiseAlert(format);
        const auto channels = static_cast<std::size_t>(format.channels);
        ASSERT_EQ(alert.size() % channels, 0u);
        const double seconds = static_cast<double>(alert.size() / channels) / format.sampleRate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 0.5);
        const float peak =
            std::abs(*std::max_element(alert.begin(), alert.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.3f);
        EXPECT_LT(std::abs(alert.front()), 0.01f);
        EXPECT_LT(std::abs(alert.back()), 0.01f);
    }
}

} // namespace
} // namespace lember
