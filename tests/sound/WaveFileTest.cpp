#include "sound/WaveFile.h"

#include "tests/support/wave/WaveFixtures.h"

#include <gtest/gtest.h>
#include <limits>

namespace lember {
namespace {

using fixtures::Bytes;

class WellFormedWave : public testing::TestWithParam<fixtures::FormatCase> {};

TEST_P(WellFormedWave, DecodesEverySampleToItsValue) {
    const fixtures::WaveLayout& layout = GetParam().layout;
    const auto clip = parseWave(fixtures::waveFile(layout));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->sampleRate, static_cast<int>(layout.sampleRate));
    ASSERT_EQ(clip->channels, layout.channels);
    ASSERT_EQ(clip->frames(), fixtures::kWellFormedFrames);
    for (std::size_t f = 0; f < clip->frames(); ++f) {
        EXPECT_FLOAT_EQ(clip->samples[f * layout.channels], 0.5f) << "frame " << f;
        if (layout.channels == 2) {
            EXPECT_FLOAT_EQ(clip->samples[f * 2 + 1], -0.25f) << "frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WellFormedWave, testing::ValuesIn(fixtures::wellFormedWaves()),
                         [](const auto& info) { return info.param.name; });

class MalformedWave : public testing::TestWithParam<fixtures::NamedWave> {};

TEST_P(MalformedWave, IsRefused) {
    EXPECT_FALSE(parseWave(GetParam().contents).has_value());
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedWave, testing::ValuesIn(fixtures::malformedWaves()),
                         [](const auto& info) { return info.param.name; });

TEST(WaveFile, DropsATrailingPartialFrameAndBytesAfterTheRiffChunk) {
    fixtures::WaveLayout layout;
    layout.data = fixtures::encodeSample(0.5, fixtures::kPcm, 16);
    layout.data.push_back(0x7F);
    Bytes file = fixtures::waveFile(layout);
    file.insert(file.end(), {'t', 'a', 'i', 'l'});
    const auto clip = parseWave(file);
    ASSERT_TRUE(clip.has_value());
    ASSERT_EQ(clip->frames(), 1u);
    EXPECT_FLOAT_EQ(clip->samples[0], 0.5f);
}

TEST(WaveFile, KeepsFloatSamplesFiniteAndWithinFullScale) {
    fixtures::WaveLayout layout;
    layout.formatTag = fixtures::kFloat;
    layout.bitsPerSample = 32;
    for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 3.0, -7.5}) {
        const Bytes sample = fixtures::encodeSample(value, fixtures::kFloat, 32);
        layout.data.insert(layout.data.end(), sample.begin(), sample.end());
    }
    const auto clip = parseWave(fixtures::waveFile(layout));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, (std::vector<float>{0.0f, 0.0f, 1.0f, -1.0f}));
}

TEST(WaveFile, DecodesIntegerExtremesWithoutOverflow) {
    fixtures::WaveLayout layout;
    layout.bitsPerSample = 24;
    layout.data = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}; // most negative, most positive
    const auto clip = parseWave(fixtures::waveFile(layout));
    ASSERT_TRUE(clip.has_value());
    ASSERT_EQ(clip->samples.size(), 2u);
    EXPECT_FLOAT_EQ(clip->samples[0], -1.0f);
    EXPECT_NEAR(clip->samples[1], 1.0f, 1e-6f);
}

} // namespace
} // namespace lember
