#include "sound/WaveFile.h"

#include "tests/sound/WaveFixtures.h"

#include <gtest/gtest.h>
#include <limits>

namespace lember {
namespace {

using fixtures::Bytes;

class WellFormedWave : public testing::TestWithParam<fixtures::FormatCase> {};

TEST_P(WellFormedWave, DecodesEverySampleToItsValue) {
    const fixtures::WaveLayout& layout = GetParam().Layout;
    const auto clip = ParseWave(fixtures::WaveFile(layout));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->SampleRate, static_cast<int>(layout.SampleRate));
    ASSERT_EQ(clip->Channels, layout.Channels);
    ASSERT_EQ(clip->Frames(), fixtures::kWellFormedFrames);
    for (std::size_t f = 0; f < clip->Frames(); ++f) {
        EXPECT_FLOAT_EQ(clip->Samples[f * layout.Channels], 0.5f) << "frame " << f;
        if (layout.Channels == 2) {
            EXPECT_FLOAT_EQ(clip->Samples[f * 2 + 1], -0.25f) << "frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WellFormedWave, testing::ValuesIn(fixtures::WellFormedWaves()),
                         [](const auto& info) { return info.param.Name; });

class MalformedWave : public testing::TestWithParam<fixtures::NamedWave> {};

TEST_P(MalformedWave, IsRefused) {
    EXPECT_FALSE(ParseWave(GetParam().Contents).has_value());
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedWave, testing::ValuesIn(fixtures::MalformedWaves()),
                         [](const auto& info) { return info.param.Name; });

TEST(WaveFile, DropsATrailingPartialFrameAndBytesAfterTheRiffChunk) {
    fixtures::WaveLayout layout;
    layout.Data = fixtures::EncodeSample(0.5, fixtures::kPcm, 16);
    layout.Data.push_back(0x7F);
    Bytes file = fixtures::WaveFile(layout);
    file.insert(file.end(), {'t', 'a', 'i', 'l'});
    const auto clip = ParseWave(file);
    ASSERT_TRUE(clip.has_value());
    ASSERT_EQ(clip->Frames(), 1u);
    EXPECT_FLOAT_EQ(clip->Samples[0], 0.5f);
}

TEST(WaveFile, KeepsFloatSamplesFiniteAndWithinFullScale) {
    fixtures::WaveLayout layout;
    layout.FormatTag = fixtures::kFloat;
    layout.BitsPerSample = 32;
    for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 3.0, -7.5}) {
        const Bytes sample = fixtures::EncodeSample(value, fixtures::kFloat, 32);
        layout.Data.insert(layout.Data.end(), sample.begin(), sample.end());
    }
    const auto clip = ParseWave(fixtures::WaveFile(layout));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->Samples, (std::vector<float>{0.0f, 0.0f, 1.0f, -1.0f}));
}

TEST(WaveFile, DecodesIntegerExtremesWithoutOverflow) {
    fixtures::WaveLayout layout;
    layout.BitsPerSample = 24;
    layout.Data = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}; // most negative, most positive
    const auto clip = ParseWave(fixtures::WaveFile(layout));
    ASSERT_TRUE(clip.has_value());
    ASSERT_EQ(clip->Samples.size(), 2u);
    EXPECT_FLOAT_EQ(clip->Samples[0], -1.0f);
    EXPECT_NEAR(clip->Samples[1], 1.0f, 1e-6f);
}

} // namespace
} // namespace lember
