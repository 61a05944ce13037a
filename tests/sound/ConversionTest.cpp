#include "sound/AlertSound.h"
#include "sound/ClipConversion.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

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
        EXPECT_EQ(out->size() / 2, convertedFrames(frames, c.rate, 44100));
        // The middle of a constant clip stays at its level in both channels.
        const std::size_t middle = out->size() / 4 * 2;
        EXPECT_NEAR((*out)[middle], 0.25f, 0.01f);
        EXPECT_NEAR((*out)[middle + 1], 0.25f, 0.01f);
    }
}

// A tone at `hertz`, of amplitude 0.5, in every channel.
WaveClip toneClip(int rate, int channels, double hertz, double seconds) {
    WaveClip clip = constantClip(rate, channels, static_cast<std::size_t>(rate * seconds), 0.0f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
        clip.samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * t));
    }
    return clip;
}

// A tone the output rate can carry comes out as the same tone, sample for sample at the output's
// own instants, whichever way the rate goes; one above the output's Nyquist frequency comes out
// as (nearly) nothing, where a resampler without a filter folds it back into the audible band.
TEST(ClipConversion, KeepsAToneTheOutputCanCarryAndRemovesOneItCannot) {
    struct Case {
        int rate;
        int channels;
        double hertz;
        OutputFormat output;
        bool carried;
    };
    for (const Case c :
         {Case{22050, 1, 1000.0, {44100, 2}, true}, Case{8000, 1, 440.0, {44100, 1}, true},
          Case{48000, 2, 3000.0, {44100, 2}, true}, Case{44100, 1, 5000.0, {48000, 2}, true},
          Case{192000, 2, 12000.0, {44100, 1}, true}, Case{96000, 2, 30000.0, {44100, 2}, false},
          Case{48000, 1, 16000.0, {22050, 2}, false},
          Case{192000, 1, 60000.0, {22050, 1}, false}}) {
        SCOPED_TRACE(testing::Message() << c.hertz << " Hz at " << c.rate << " Hz to "
                                        << c.output.sampleRate << " Hz, " << c.output.channels);
        const auto out = convertClip(toneClip(c.rate, c.channels, c.hertz, 0.2), c.output);
        ASSERT_TRUE(out.has_value());
        const auto channels = static_cast<std::size_t>(c.output.channels);
        const std::size_t frames = out->size() / channels;
        // The middle half: away from the ends, where the clip is held at its first and last frame.
        double worst = 0.0;
        double power = 0.0;
        for (std::size_t f = frames / 4; f < frames * 3 / 4; ++f) {
            const double t = static_cast<double>(f) / c.output.sampleRate;
            const double expected =
                c.carried ? 0.5 * std::sin(2 * std::numbers::pi * c.hertz * t) : 0.0;
            for (std::size_t ch = 0; ch < channels; ++ch) {
                const double v = (*out)[f * channels + ch];
                worst = std::max(worst, std::abs(v - expected));
                power += v * v;
            }
        }
        // 1/1000 of full scale is 60 dB down; the filter does better than that.
        EXPECT_LT(worst, 1e-3) << "RMS " << std::sqrt(power / (frames / 2.0 * channels));
    }
}

enum class Shape { Constant, Square, Alternating };

// A full-scale clip: a constant +1, a 100 Hz square wave, or +1 and -1 in turn (the highest
// frequency the rate holds).
WaveClip fullScaleClip(int rate, int channels, Shape shape) {
    WaveClip clip = constantClip(rate, channels, static_cast<std::size_t>(rate) / 5, 1.0f);
    const auto halfPeriod = static_cast<std::size_t>(rate / 200);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const std::size_t frame = i / static_cast<std::size_t>(channels);
        const bool low = shape == Shape::Square ? frame / halfPeriod % 2 == 1
                                                : shape == Shape::Alternating && frame % 2 == 1;
        clip.samples[i] = low ? -1.0f : 1.0f;
    }
    return clip;
}

// The resampler's filter rings past steep edges; the clip still comes out within full scale, and
// still at full scale where the source is.
TEST(ClipConversion, FullScaleInputStaysWithinFullScale) {
    for (const int rate : {8000, 22050, 48000, 96000, 192000}) {
        for (const int channels : {1, 2}) {
            for (const Shape shape : {Shape::Constant, Shape::Square, Shape::Alternating}) {
                for (const OutputFormat output : {OutputFormat{44100, 2}, OutputFormat{44100, 1}}) {
                    SCOPED_TRACE(testing::Message()
                                 << rate << " Hz, " << channels << " channels, shape "
                                 << static_cast<int>(shape) << ", to " << output.channels);
                    const auto out = convertClip(fullScaleClip(rate, channels, shape), output);
                    ASSERT_TRUE(out.has_value());
                    float peak = 0.0f;
                    for (const float v : *out) {
                        peak = std::max(peak, std::abs(v));
                    }
                    EXPECT_LE(peak, 1.0f);
                    if (shape != Shape::Alternating) {
                        EXPECT_GT(peak, 0.99f);
                    }
                }
            }
        }
    }
}

// However short a clip at however high a rate, it comes out at least one frame long, at about its
// level.
TEST(ClipConversion, AClipOfAFewFramesKeepsAtLeastOneFrame) {
    for (const int rate : {48000, 96000, 192000, 8000}) {
        for (const std::size_t frames : {1u, 2u, 3u, 5u}) {
            for (const int channels : {1, 2}) {
                SCOPED_TRACE(testing::Message()
                             << frames << " frames at " << rate << " Hz, " << channels);
                const auto out =
                    convertClip(constantClip(rate, channels, frames, 0.5f), {44100, 2});
                ASSERT_TRUE(out.has_value());
                ASSERT_EQ(out->size() / 2, convertedFrames(frames, rate, 44100));
                EXPECT_GE(out->size(), 2u);
                EXPECT_NEAR((*out)[0], 0.5f, 0.01f);
                EXPECT_NEAR((*out)[1], 0.5f, 0.01f);
            }
        }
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
