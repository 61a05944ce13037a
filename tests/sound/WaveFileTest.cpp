/*
 * Tests parseWave against WAVE files built from fixture layouts. Every well-formed format decodes
 * to known sample values. Every malformed fixture is refused with the WaveFault expected for it
 * and a one-line reason. Further cases cover trailing bytes, non-finite floats and integer
 * extremes. The fixtures come from WaveFixtures, and the expected faults are kept here, keyed by
 * fixture name.
 */
#include "sound/WaveFile.h"

#include "tests/support/wave/WaveFixtures.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>

namespace lember {
namespace {

using fixtures::Bytes;

class WellFormedWave : public testing::TestWithParam<fixtures::FormatCase> {};

TEST_P(WellFormedWave, DecodesEverySampleToItsValue) {
    const fixtures::WaveLayout& layout = GetParam().layout;
    const auto clip = parseWave(fixtures::waveFile(layout));
    ASSERT_TRUE(clip.accepted());
    EXPECT_EQ(clip->sampleRate, static_cast<int>(layout.sampleRate));
    ASSERT_EQ(clip->channels, layout.channels);
    ASSERT_EQ(clip->frames(), fixtures::kWellFormedFrames);
    for (std::size_t f = 0; f < clip->frames(); ++f) {
        // Samples are interleaved, so channel c of frame f sits at f times channels plus c. Each
        // frame holds 0.5 in the first channel, and -0.25 in the second when there is one.
        EXPECT_FLOAT_EQ(clip->samples[f * layout.channels], 0.5f) << "frame " << f;
        if (layout.channels == 2) {
            EXPECT_FLOAT_EQ(clip->samples[f * 2 + 1], -0.25f) << "frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WellFormedWave, testing::ValuesIn(fixtures::wellFormedWaves()),
                         [](const auto& info) { return info.param.name; });

// Every malformed file and what the reader must say is wrong with it, kept apart from the
// fixtures so that a new fixture needs its expectation here.
const std::map<std::string, WaveFault>& expectedFaults() {
    // Built once on first use. A fixture with no entry here fails the lookup below instead of
    // passing unchecked.
    static const std::map<std::string, WaveFault> faults = {
        {"Empty", WaveFault::NotWave},
        {"Text", WaveFault::NotWave},
        {"HeaderOnly", WaveFault::Truncated},
        {"CutInFormatChunk", WaveFault::Truncated},
        {"CutInData", WaveFault::Truncated},
        {"DataSizeBeyondFile", WaveFault::Truncated},
        {"RiffSizeBeyondFile", WaveFault::Truncated},
        {"BlockAlignWrong", WaveFault::InconsistentBlockAlign},
        {"BlockAlignZero", WaveFault::InconsistentBlockAlign},
        {"ZeroChannels", WaveFault::UnsupportedChannels},
        {"ThreeChannels", WaveFault::UnsupportedChannels},
        {"SampleRate0", WaveFault::UnsupportedSampleRate},
        {"SampleRate1", WaveFault::UnsupportedSampleRate},
        {"SampleRate7999", WaveFault::UnsupportedSampleRate},
        {"SampleRate192001", WaveFault::UnsupportedSampleRate},
        {"SampleRate4000000000", WaveFault::UnsupportedSampleRate},
        {"Bits0", WaveFault::UnsupportedEncoding},
        {"Bits4", WaveFault::UnsupportedEncoding},
        {"Bits12", WaveFault::UnsupportedEncoding},
        {"Bits48", WaveFault::UnsupportedEncoding},
        {"CompressedFormat", WaveFault::UnsupportedEncoding},
        {"Float16Bits", WaveFault::UnsupportedEncoding},
        {"ExtensibleCompressed", WaveFault::UnsupportedEncoding},
        {"ExtensibleUnknownSubFormat", WaveFault::UnsupportedEncoding},
        {"NoFrames", WaveFault::NoFrames},
        {"PartialFrameOnly", WaveFault::NoFrames},
        {"TooLong", WaveFault::TooLong},
        {"DataBeforeFormat", WaveFault::DataBeforeFormat},
        {"TwoFormatChunks", WaveFault::TwoFormatChunks},
        {"NoDataChunk", WaveFault::Truncated},
        {"NoDataChunkConsistent", WaveFault::NoDataChunk},
        {"OtherChunkBeyondFile", WaveFault::Truncated},
        {"LargerThanFourMegabytes", WaveFault::TooLarge},
    };
    return faults;
}

class MalformedWave : public testing::TestWithParam<fixtures::NamedWave> {};

TEST_P(MalformedWave, IsRefusedForWhatIsWrongWithIt) {
    const WaveReading reading = parseWave(GetParam().contents);
    ASSERT_FALSE(reading.accepted());
    const auto expected = expectedFaults().find(GetParam().name);
    ASSERT_NE(expected, expectedFaults().end()) << "no expected fault for this file";
    EXPECT_EQ(reading.refusal().fault, expected->second) << reading.refusal().reason;
    EXPECT_FALSE(reading.refusal().reason.empty());
    // The reason must be non-empty and fit on a single line.
    EXPECT_EQ(reading.refusal().reason.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedWave, testing::ValuesIn(fixtures::malformedWaves()),
                         [](const auto& info) { return info.param.name; });

TEST(WaveFile, ARefusalSaysWhatTheFileHoldsInItsOwnFigures) {
    const std::map<std::string, std::string> reasons = {
        {"ExtensibleUnknownSubFormat", "24-bit WAVE_FORMAT_EXTENSIBLE with an unknown sub-format"},
        {"ExtensibleCompressed",
         "16-bit WAVE_FORMAT_EXTENSIBLE with sub-format 0x0055, neither PCM nor float"},
        {"ThreeChannels", "3 channels; only mono and stereo are read"},
        {"SampleRate7999", "a sample rate of 7999 Hz; only 8000 to 192000 Hz are read"},
        {"Bits12", "12-bit PCM; only 8, 16, 24 and 32 bits are read"},
        {"BlockAlignWrong", "frames of 3 bytes for 1 channel of 16-bit samples"},
        {"TooLong", "21.0 seconds long; at most 20 are played"},
        {"LargerThanFourMegabytes", "larger than 4 MiB"},
    };
    // Counting the matches catches a key in reasons that names no fixture.
    std::size_t checked = 0;
    for (const fixtures::NamedWave& wave : fixtures::malformedWaves()) {
        const auto expected = reasons.find(wave.name);
        if (expected != reasons.end()) {
            const WaveReading reading = parseWave(wave.contents);
            ASSERT_FALSE(reading.accepted()) << wave.name;
            EXPECT_EQ(reading.refusal().reason, expected->second) << wave.name;
            ++checked;
        }
    }
    EXPECT_EQ(checked, reasons.size()) << "a case above names no fixture";
}

TEST(WaveFile, DropsATrailingPartialFrameAndBytesAfterTheRiffChunk) {
    fixtures::WaveLayout layout;
    // One 16-bit sample plus one extra byte gives three data bytes. That is one whole frame, and
    // the odd byte is dropped.
    layout.data = fixtures::encodeSample(0.5, fixtures::kPcm, 16);
    layout.data.push_back(0x7F);
    Bytes file = fixtures::waveFile(layout);
    // These four bytes lie outside the RIFF chunk and must be ignored.
    file.insert(file.end(), {'t', 'a', 'i', 'l'});
    const auto clip = parseWave(file);
    ASSERT_TRUE(clip.accepted());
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
    ASSERT_TRUE(clip.accepted());
    EXPECT_EQ(clip->samples, (std::vector<float>{0.0f, 0.0f, 1.0f, -1.0f}));
}

TEST(WaveFile, DecodesIntegerExtremesWithoutOverflow) {
    fixtures::WaveLayout layout;
    layout.bitsPerSample = 24;
    // These are little-endian 24-bit samples. 0x800000 is -8388608, which gives exactly -1.
    // 0x7FFFFF is 8388607, which gives 8388607/8388608, about 0.99999988, within 1e-6 of 1.
    layout.data = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}; // most negative, most positive
    const auto clip = parseWave(fixtures::waveFile(layout));
    ASSERT_TRUE(clip.accepted());
    ASSERT_EQ(clip->samples.size(), 2u);
    EXPECT_FLOAT_EQ(clip->samples[0], -1.0f);
    EXPECT_NEAR(clip->samples[1], 1.0f, 1e-6f);
}

} // namespace
} // namespace lember
