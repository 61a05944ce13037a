/*
 * Checks two steps of sound import. sniffSoundFileFormat picks a format from a file's leading
 * bytes. decodeSoundFile either reads WAVE itself or hands the bytes to a SoundDecoder, then
 * checks the clip it gets back. A scripted decoder returns a fixed Outcome, so each refusal can be
 * reached without real codec data, and it records the frame limit it was asked for. Each refusal
 * is checked for two things: a fixed opening that names the file, and a fragment that names the
 * cause.
 */
#include "sound/SoundFileImport.h"

#include "tests/support/wave/WaveFixtures.h"

#include <gtest/gtest.h>
#include <optional>

namespace lember {
namespace {

using namespace std::literals;

// Copies every byte of the view, embedded zero bytes included. The cases below rely on that: their
// sv literals keep each \0 as data instead of ending the string there.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(SoundFileImport, TellsTheFormatFromTheFirstBytes) {
    const struct {
        std::string_view bytes;
        SoundFileFormat format;
    } cases[] = {
        {"RIFF\x24\0\0\0WAVEfmt "sv, SoundFileFormat::Wave},
        {"fLaC\0\0\0\x22"sv, SoundFileFormat::Flac},
        {"OggS\0\x02\0\0\0\0\0\0\0\0\x01vorbis"sv, SoundFileFormat::OggVorbis},
        {"OggS\0\x02\0\0\0\0\0\0\0\0OpusHead"sv, SoundFileFormat::OggOpus},
        {"OggS\0\x02\0\0\0\0\0\0\0\0\x7f"
         "FLAC"sv,
         SoundFileFormat::Flac},
        {"OggS\0\x02\0\0\0\0\0\0\0\0Speex   "sv, SoundFileFormat::Ogg},
        {"ID3\x04\0\0\0\0\0\0"sv, SoundFileFormat::Mp3},
        {"\xff\xfb\x90\x64"sv, SoundFileFormat::Mp3},
        {"\xff\xf1\x50\x80"sv, SoundFileFormat::Aac},
        {"\0\0\0\x20"
         "ftypM4A "sv,
         SoundFileFormat::M4a},
        {"\0\0\0\x18"
         "ftyp3gp4"sv,
         SoundFileFormat::M4a},
        {"#!AMR\n"sv, SoundFileFormat::Amr},
        {"FORM\0\0\0\0AIFF"sv, SoundFileFormat::Aiff},
        {"\x1a\x45\xdf\xa3"sv, SoundFileFormat::WebM},
        {""sv, SoundFileFormat::Unknown},
        {"Rif"sv, SoundFileFormat::Unknown},
        {"just some text"sv, SoundFileFormat::Unknown},
    };
    // The four OggS cases share their opening bytes and differ only after them, so the answer
    // depends on more than the first four bytes. The empty and "Rif" cases show that input shorter
    // than any signature gives Unknown.
    for (const auto& test : cases) {
        // Names the expected format, so a failed check reports which case it came from.
        SCOPED_TRACE(std::string(soundFileFormatName(test.format)));
        EXPECT_EQ(sniffSoundFileFormat(bytesOf(test.bytes)), test.format);
    }
}

// A decoder that reads FLAC only, and gives what it is told to.
class ScriptedDecoder final : public SoundDecoder {
public:
    explicit ScriptedDecoder(Outcome<WaveClip, std::string> result) : result_(std::move(result)) {}
    // Only FLAC is accepted. The MP3 case therefore reaches the refusal for a format this decoder
    // cannot read, while FLAC bytes reach decode.
    bool reads(SoundFileFormat format) const override { return format == SoundFileFormat::Flac; }
    Outcome<WaveClip, std::string> decode(SoundFileFormat, std::span<const std::uint8_t>,
                                          std::size_t maxFrames) override {
        // Recorded so the accepted case can check that decodeSoundFile asks for more frames than
        // kMaxClipSeconds at 48000 frames a second.
        askedFrames = maxFrames;
        return result_;
    }
    std::size_t askedFrames = 0;

private:
    Outcome<WaveClip, std::string> result_;
};

TEST(SoundFileImport, TakesWhatTheDecoderGivesOrSaysWhyNotNamingFileAndFormat) {
    const WaveClip tone{22050, 1, std::vector<float>(22050, 0.25f)};
    const auto flac = bytesOf("fLaC\0\0\0\x22"sv);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Outcome<WaveClip, std::string> decoded;
        std::optional<std::string> refusalPart; // nothing when accepted
    };
    // In most cases the decoder succeeds and the fault lies in the bytes or the clip. In "a
    // damaged FLAC" it returns a string instead, and that text must appear after the colon of the
    // refusal. The last clip runs (kMaxClipSeconds + 1) * 8000 frames at 8000 Hz, one second over
    // the limit.
    const std::vector<Case> cases{
        {"a FLAC the decoder reads", flac, tone, std::nullopt},
        {"a format the decoder does not read", bytesOf("ID3\x04\0\0\0\0\0\0"sv), tone,
         "формат MP3 на этом компьютере не читается"},
        {"an unknown format", bytesOf("just some text"), tone, "формат программе неизвестен"},
        {"a damaged FLAC", flac, std::string("он повреждён или обрезан"),
         "файл FLAC не читается: он повреждён или обрезан"},
        {"too many channels", flac, WaveClip{22050, 6, {}}, "6 каналов"},
        {"a rate no take has", flac, WaveClip{4000, 1, std::vector<float>(4000, 0.1f)},
         "частота 4000 Гц"},
        {"no sound at all", flac, WaveClip{22050, 1, {}}, "нет звука"},
        {"longer than a clip plays", flac,
         WaveClip{8000, 1, std::vector<float>((kMaxClipSeconds + 1) * 8000, 0.1f)}, "длиннее"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedDecoder decoder(test.decoded);
        // The name ends in .flac even for the MP3 and text cases. That shows the name is only
        // quoted in the message, and the bytes decide the format.
        const auto read = decodeSoundFile("буква.flac", test.bytes, &decoder);
        if (!test.refusalPart) {
            ASSERT_TRUE(read) << read.refusal();
            EXPECT_EQ(read->samples, tone.samples);
            EXPECT_GT(decoder.askedFrames, static_cast<std::size_t>(kMaxClipSeconds) * 48000);
            continue;
        }
        ASSERT_FALSE(read);
        // rfind with a start of 0 matches only at position 0, so this is a starts-with test for
        // the fixed opening.
        EXPECT_EQ(read.refusal().rfind("Файл «буква.flac» не принят: ", 0), 0u) << read.refusal();
        EXPECT_NE(read.refusal().find(*test.refusalPart), std::string::npos) << read.refusal();
    }
}

TEST(SoundFileImport, ReadsWavesWithoutAnyDecoderAndRefusesTheRestByFormat) {
    const auto wave = fixtures::constantWave(0.5, 0.2, 16000);
    // A null decoder is allowed here because WAVE is read without one.
    const auto read = decodeSoundFile("a.wav", wave, nullptr);
    ASSERT_TRUE(read) << read.refusal();
    EXPECT_EQ(read->sampleRate, 16000);

    // These bytes are sniffed as WAVE, but the header ends right after the fmt tag, so reading
    // fails. The refusal still quotes the file's name.
    const auto broken = decodeSoundFile("b.wav", bytesOf("RIFF\x24\0\0\0WAVEfmt "sv), nullptr);
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.refusal().find("«b.wav»"), std::string::npos);

    const auto m4a = decodeSoundFile("c.m4a",
                                     bytesOf("\0\0\0\x20"
                                             "ftypM4A "sv),
                                     nullptr);
    // Without a decoder, a recognised non-WAVE format is refused, and the format's name appears in
    // the reason.
    ASSERT_FALSE(m4a);
    EXPECT_NE(m4a.refusal().find("M4A"), std::string::npos) << m4a.refusal();
}

} // namespace
} // namespace lember
