// The files phones make, read through libsndfile: made at test time by a helper that encodes a
// tone, then decoded as the studio's import decodes them.

#include "sound/SndfileDecoder.h"

#include "sound/RecordingStudio.h"
#include "sound/TakeProcessing.h"
#include "tests/sound/TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace lember {
namespace {

// Whole file contents as bytes, for feeding the decoder.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A tone of `seconds` in `codec`, encoded by the helper.
std::vector<std::uint8_t> encodedTone(const TempFolder& folder, const std::string& codec, int rate,
                                      int channels, double seconds) {
    // The file takes the codec's name as its extension, inside the test's temporary folder.
    const auto path = folder.path() / ("tone." + codec);
    // The arguments are the codec, the path in single quotes (so spaces survive the shell), the
    // rate, the channel count and the length in seconds.
    const std::string command = std::string(LEMBER_ENCODE_FIXTURE) + " " + codec + " '" +
                                path.string() + "' " + std::to_string(rate) + " " +
                                std::to_string(channels) + " " + std::to_string(seconds);
    // A non-zero exit fails the test, but whatever the file holds is still read and returned.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return readBytes(path);
}

// Looks for libsndfile in this process's memory map, which shows whether the library has been
// loaded yet.
bool libraryMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)),
                           std::istreambuf_iterator<char>());
    return text.find("libsndfile") != std::string::npos;
}

// For each codec, a one-second tone must be recognised by its leading bytes, then decoded with its
// rate and channel count kept.
TEST(SndfileDecoder, ReadsThePhonesFormatsAsTheToneTheyHold) {
    const struct {
        const char* codec;
        SoundFileFormat format;
        int rate;
        int channels;
    } cases[] = {
        {"flac", SoundFileFormat::Flac, 44100, 1},
        {"vorbis", SoundFileFormat::OggVorbis, 44100, 2},
        {"opus", SoundFileFormat::OggOpus, 48000, 1},
        {"mp3", SoundFileFormat::Mp3, 44100, 1},
    };
    const TempFolder folder;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.codec);
        const auto bytes = encodedTone(folder, test.codec, test.rate, test.channels, 1.0);
        ASSERT_EQ(sniffSoundFileFormat(bytes), test.format);
        SndfileDecoder decoder;
        // The decoder must claim the format before decodeSoundFile is asked to use it.
        ASSERT_TRUE(decoder.reads(test.format));
        // The result is either a clip or a refusal text, and it converts to true only when it
        // holds a clip.
        const auto clip = decodeSoundFile("tone", bytes, &decoder);
        ASSERT_TRUE(clip) << clip.refusal();
        EXPECT_EQ(clip->sampleRate, test.rate);
        EXPECT_EQ(clip->channels, test.channels);
        // The lossy coders add a few hundredths of a second of padding.
        EXPECT_NEAR(static_cast<double>(clip->frames()) / clip->sampleRate, 1.0, 0.1);
        // A sine of a quarter of full scale: -15 dB by the take's measure.
        EXPECT_NEAR(activeLevel(*clip), -15.0, 1.0);
    }
}

// Bytes that start like FLAC but cannot be decoded, and a format libsndfile lacks, must each be
// refused with text that names the format.
TEST(SndfileDecoder, ADamagedOrForeignFileIsRefusedByItsFormatsName) {
    const TempFolder folder;
    const auto flac = encodedTone(folder, "flac", 22050, 1, 0.5);
    // Only the first 8 bytes of a real FLAC, enough to carry its magic but no audio.
    std::vector<std::uint8_t> headerOnly(flac.begin(), flac.begin() + 8);
    // The FLAC magic followed by 4092 bytes of 0x5a, so sniffing says FLAC but decoding fails.
    std::vector<std::uint8_t> garbage{'f', 'L', 'a', 'C'};
    garbage.resize(4096, 0x5a);
    // An MP4 ftyp box of size 0x20 with the M4A brand, padded with zeros to 2048 bytes.
    std::vector<std::uint8_t> m4a{0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'M', '4', 'A', ' '};
    m4a.resize(2048, 0);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* refusalPart;
    } cases[] = {
        {"a FLAC cut after its header", headerOnly, "файл FLAC не читается"},
        {"noise under a FLAC's name", garbage, "файл FLAC не читается"},
        {"an M4A, which libsndfile does not read", m4a, "формат M4A"},
    };
    SndfileDecoder decoder;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto clip = decodeSoundFile("буква", test.bytes, &decoder);
        ASSERT_FALSE(clip);
        EXPECT_NE(clip.refusal().find(test.refusalPart), std::string::npos) << clip.refusal();
    }
    // Cut in the middle, a FLAC gives what it holds or a refusal, and never more than was there.
    std::vector<std::uint8_t> half(flac.begin(), flac.begin() + flac.size() / 2);
    const auto clip = decodeSoundFile("буква", half, &decoder);
    if (clip) {
        // 11025 frames is the whole file: 0.5 s at 22050 Hz.
        EXPECT_LE(clip->frames(), 11025u);
    }
}

TEST(SndfileDecoder, TheLibraryIsLoadedOnlyAtTheFirstFileAndAMissingOneNamesTheFormat) {
    // Whether the library loads lazily can only be seen if nothing in this process has loaded it
    // already.
    if (libraryMapped()) {
        GTEST_SKIP() << "another test of this process loaded the library first";
    }
    const TempFolder folder;
    const auto flac = encodedTone(folder, "flac", 22050, 1, 0.5);

    // A decoder pointed at a library that does not exist refuses with a message saying the format
    // cannot be read on this computer.
    SndfileDecoder missing("libsndfile-that-is-not-installed.so.1");
    const auto refused = decodeSoundFile("буква.flac", flac, &missing);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.refusal().find("формат FLAC на этом компьютере не читается"),
              std::string::npos)
        << refused.refusal();

    SndfileDecoder decoder;
    // Constructing a decoder must not load the library; the first decode must.
    EXPECT_FALSE(libraryMapped());
    ASSERT_TRUE(decodeSoundFile("буква.flac", flac, &decoder));
    EXPECT_TRUE(libraryMapped());
}

// A stereo 44.1 kHz FLAC imported through the studio must come out as a mono take marked Imported,
// levelled to kOwnSoundsLevelDb.
TEST(SndfileDecoder, TheStudioOffersAnImportedFlacAsATake) {
    const TempFolder folder;
    const TempFolder voices;
    VoiceShelf shelf(voices.path());
    ASSERT_FALSE(shelf.create("Голос", {}));
    RecordingStudio studio(shelf, "Голос");
    SndfileDecoder decoder;
    // Here offerFile takes the decoder as a third argument, and an empty result means the file was
    // accepted.
    ASSERT_FALSE(
        studio.offerFile("буква.flac", encodedTone(folder, "flac", 44100, 2, 0.8), &decoder));
    ASSERT_TRUE(studio.offered());
    EXPECT_EQ(studio.offered()->source, SoundSource::Imported);
    EXPECT_EQ(studio.offered()->take.clip.channels, 1);
    EXPECT_NEAR(activeLevel(studio.offered()->take.clip), kOwnSoundsLevelDb, 1.0);
}

} // namespace
} // namespace lember
