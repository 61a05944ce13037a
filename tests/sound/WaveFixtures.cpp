/*
 * Builds RIFF/WAVE byte images for the sound-reader tests. WaveFile lays out a file from a
 * WaveLayout: optional extra chunks, a format chunk from FormatBody, more optional chunks, then a
 * data chunk, all behind a RIFF header. Any Forged field that is non-negative replaces the block
 * alignment, data size or RIFF size that would otherwise be computed, so one broken field can be
 * set while the rest stay consistent. EncodeSample and Frames produce the sample bytes, and
 * MalformedWaves and WellFormedWaves turn layouts into named test cases.
 */
#include "tests/sound/WaveFixtures.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string_view>

namespace lember::fixtures {

namespace {

// Writes the low 16 bits little-endian and drops the casts' higher bits, so 0x1234 becomes 34 12.
void PutU16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, so 0x11223344 becomes 44 33 22 11.
void PutU32(Bytes& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Byte by byte: GCC 12's optimiser reports a false overflow for a ranged insert of a tag here.
void PutTag(Bytes& out, std::string_view tag) {
    // Copies the characters only, with no length or terminator.
    for (const char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Block alignment is channels times whole bytes per sample, so two channels of 16 bits give 4. The
// integer division rounds odd depths down: 12 bits gives 1 and 4 bits gives 0. A forged alignment
// also feeds the byte rate, and that product wraps in 32 bits.
Bytes FormatBody(const WaveLayout& layout) {
    const std::uint32_t blockAlign = layout.ForgedBlockAlign >= 0
                                         ? static_cast<std::uint32_t>(layout.ForgedBlockAlign)
                                         : layout.Channels * (layout.BitsPerSample / 8u);
    Bytes body;
    PutU16(body, layout.FormatTag);
    PutU16(body, layout.Channels);
    PutU32(body, layout.SampleRate);
    PutU32(body, layout.SampleRate * blockAlign);
    PutU16(body, blockAlign);
    PutU16(body, layout.BitsPerSample);
    // The extensible tail is a length of 22 followed by exactly 22 bytes: valid bits (2), channel
    // mask (4), sub-format tag (2) and 14 fixed bytes.
    if (layout.FormatTag == kExtensible) {
        PutU16(body, 22);
        PutU16(body, layout.BitsPerSample);
        PutU32(body, layout.Channels == 2 ? 3 : 4); // front left and right, or front centre
        PutU16(body, layout.SubFormatTag);
        // These 14 bytes fill out the 16-byte sub-format field after its two-byte tag.
        const std::uint8_t suffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), std::begin(suffix), std::end(suffix));
    }
    return body;
}

// One frame is 0.5, plus -0.25 as a second sample only when there are two channels. Any other
// channel count gets one sample per frame, so callers with three channels resize the data
// themselves. Extensible layouts encode by their sub-format.
Bytes Frames(const WaveLayout& layout, std::size_t frames) {
    const std::uint16_t tag =
        layout.FormatTag == kExtensible ? layout.SubFormatTag : layout.FormatTag;
    Bytes frame = EncodeSample(0.5, tag, layout.BitsPerSample);
    if (layout.Channels == 2) {
        Append(frame, EncodeSample(-0.25, tag, layout.BitsPerSample));
    }
    Bytes data;
    data.reserve(frame.size() * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        Append(data, frame);
    }
    return data;
}

// Data is filled after the layout exists, so Frames sees the layout's defaults.
WaveLayout Mono16(std::size_t frames = kWellFormedFrames) {
    WaveLayout layout;
    layout.Data = Frames(layout, frames);
    return layout;
}

} // namespace

// The size field counts the body without its pad byte. A 7-byte body gives 8 + 7 + 1 = 16 bytes
// with a size of 7. The char[5] parameter admits only four-character literals.
Bytes Chunk(const char (&id)[5], const Bytes& body) {
    Bytes out;
    PutTag(out, std::string_view(id, 4));
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    Append(out, body);
    if (body.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

// With no extra chunks, a 24-byte format chunk (8 header bytes plus a 16-byte body) and N data
// bytes give a RIFF size of 4 + 24 + 8 + N = 36 + N. The 4 counts the "WAVE" tag.
Bytes WaveFile(const WaveLayout& layout) {
    Bytes chunks = layout.ChunksBeforeFormat;
    Append(chunks, Chunk("fmt ", FormatBody(layout)));
    Append(chunks, layout.ChunksBeforeData);
    Bytes data = Chunk("data", layout.Data);
    if (layout.ForgedDataSize >= 0) {
        // Overwrites only the data chunk's size field (bytes 4 to 7) after the body is written, so
        // the body itself keeps its true length.
        const auto size = static_cast<std::uint32_t>(layout.ForgedDataSize);
        for (int i = 0; i < 4; ++i) {
            data[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
    }
    Append(chunks, data);

    Bytes file;
    PutTag(file, "RIFF");
    PutU32(file, layout.ForgedRiffSize >= 0 ? static_cast<std::uint32_t>(layout.ForgedRiffSize)
                                            : static_cast<std::uint32_t>(4 + chunks.size()));
    PutTag(file, "WAVE");
    Append(file, chunks);
    return file;
}

// The 8-bit branch is unsigned with an offset of 128: 0.5 gives 192 and -0.25 gives 96. Other
// integers are scaled by 2 to the power bits-1 and written in bits/8 little-endian bytes: 16-bit
// 0.5 gives 16384 (00 40) and -0.25 gives 00 E0. A float tag with any size other than 32 or 64
// falls through to the integer branch.
Bytes EncodeSample(double value, std::uint16_t formatTag, std::uint16_t bits) {
    Bytes out;
    if (formatTag == kFloat && bits == 32) {
        PutU32(out, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
    } else if (formatTag == kFloat && bits == 64) {
        const auto raw = std::bit_cast<std::uint64_t>(value);
        PutU32(out, static_cast<std::uint32_t>(raw));
        PutU32(out, static_cast<std::uint32_t>(raw >> 32));
    } else if (bits == 8) {
        out.push_back(static_cast<std::uint8_t>(std::lround(value * 128.0) + 128));
    } else {
        const auto scaled = static_cast<std::int64_t>(std::llround(std::ldexp(value, bits - 1)));
        const auto raw = static_cast<std::uint64_t>(scaled);
        for (int i = 0; i < bits / 8; ++i) {
            out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
        }
    }
    return out;
}

// Frames are rounded, so 0.3 s at 22050 Hz gives 6615. Each 16-bit sample is two bytes, hence the
// reserve.
Bytes ConstantWave(double value, double seconds, std::uint32_t sampleRate) {
    WaveLayout layout;
    layout.SampleRate = sampleRate;
    const auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    const Bytes sample = EncodeSample(value, kPcm, 16);
    layout.Data.reserve(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        Append(layout.Data, sample);
    }
    return WaveFile(layout);
}

// The slices of `good` assume its format chunk spans bytes 12 to 36, as the format copy taken
// below also does. Byte 12 ends the RIFF header and byte 30 falls inside the format body.
std::vector<NamedWave> MalformedWaves() {
    std::vector<NamedWave> cases;
    auto add = [&cases](std::string name, const Bytes& contents) {
        cases.push_back({std::move(name), contents});
    };
    auto addLayout = [&add](std::string name, const WaveLayout& layout) {
        add(std::move(name), WaveFile(layout));
    };

    const Bytes good = WaveFile(Mono16());
    add("Empty", {});
    const std::string_view text = "This is not a sound, only some text.\n";
    add("Text", Bytes(text.begin(), text.end()));
    add("HeaderOnly", Bytes(good.begin(), good.begin() + 12));
    add("CutInFormatChunk", Bytes(good.begin(), good.begin() + 30));
    add("CutInData", Bytes(good.begin(), good.end() - 51));

    WaveLayout layout = Mono16();
    // The forged size is written as the low 32 bits.
    layout.ForgedDataSize = 0xFFFFFFF0;
    addLayout("DataSizeBeyondFile", layout);
    layout = Mono16();
    layout.ForgedRiffSize = 0xFFFFFFF0;
    addLayout("RiffSizeBeyondFile", layout);
    layout = Mono16();
    // 3 cannot be one or more whole 16-bit samples.
    layout.ForgedBlockAlign = 3;
    addLayout("BlockAlignWrong", layout);
    layout = Mono16();
    layout.ForgedBlockAlign = 0;
    addLayout("BlockAlignZero", layout);

    layout = Mono16();
    layout.Channels = 0;
    addLayout("ZeroChannels", layout);
    layout = Mono16();
    layout.Channels = 3;
    // resize pads with zero bytes, so the data still holds whole frames of three samples.
    layout.Data.resize(layout.Data.size() * 3);
    addLayout("ThreeChannels", layout);
    // 7999 and 192001 lie one step outside the 8000 and 192000 that WellFormedWaves accepts. At
    // 4000000000 the byte rate wraps in 32 bits.
    for (const std::uint32_t rate : {0u, 1u, 7999u, 192001u, 4000000000u}) {
        layout = Mono16();
        layout.SampleRate = rate;
        addLayout("SampleRate" + std::to_string(rate), layout);
    }
    // FormatBody and EncodeSample round these down to whole bytes: 0 and 4 bits write empty data
    // and a block alignment of 0, while 12 bits writes one byte a sample.
    for (const std::uint16_t bits : {0, 4, 12, 48}) {
        layout = Mono16();
        layout.BitsPerSample = bits;
        addLayout("Bits" + std::to_string(bits), layout);
    }
    layout = Mono16();
    layout.FormatTag = 2; // ADPCM, which the reader does not decode
    addLayout("CompressedFormat", layout);
    layout = Mono16();
    layout.FormatTag = kFloat;
    // The 16-bit samples come from EncodeSample's integer branch.
    addLayout("Float16Bits", layout);
    layout = Mono16();
    layout.FormatTag = kExtensible;
    layout.SubFormatTag = 0x55; // MPEG layer 3
    addLayout("ExtensibleCompressed", layout);

    layout = Mono16(0);
    addLayout("NoFrames", layout);
    layout = Mono16(0);
    // One byte, less than a single 16-bit frame.
    layout.Data = {0x00};
    addLayout("PartialFrameOnly", layout);
    // 21 seconds at the lowest rate accepted: longer than any clip the program plays.
    layout = Mono16(21 * 8000);
    layout.SampleRate = 8000;
    addLayout("TooLong", layout);

    // Chunk order: data before its format, a second format, no data at all.
    Bytes dataFirst;
    // Written by hand, since WaveFile always places the format chunk before the data. The RIFF
    // size counts both chunks, so only their order is wrong.
    PutTag(dataFirst, "RIFF");
    const Bytes data = Chunk("data", Mono16().Data);
    const Bytes format = Bytes(good.begin() + 12, good.begin() + 36);
    PutU32(dataFirst, static_cast<std::uint32_t>(4 + data.size() + format.size()));
    PutTag(dataFirst, "WAVE");
    Append(dataFirst, data);
    Append(dataFirst, format);
    add("DataBeforeFormat", dataFirst);
    layout = Mono16();
    layout.ChunksBeforeData = format;
    addLayout("TwoFormatChunks", layout);
    add("NoDataChunk", Bytes(good.begin(), good.begin() + 36));
    Bytes noDataChunk(good.begin(), good.begin() + 36);
    // 28 = 4 for "WAVE" + the 24-byte format chunk.
    noDataChunk[4] = 28; // RIFF size now matches what is left
    add("NoDataChunkConsistent", noDataChunk);
    layout = Mono16();
    layout.ChunksBeforeFormat = Chunk("LIST", Bytes(10, 'x'));
    // Byte 6 is the third byte of the size field: 10 becomes 10 + 0x10000 = 65546.
    layout.ChunksBeforeFormat[6] = 0x01; // the extra chunk claims more than the file holds
    addLayout("OtherChunkBeyondFile", layout);

    // Larger than the reader takes at all, although its header is honest.
    layout = Mono16(2 * 1024 * 1024 + 16);
    layout.SampleRate = 192000;
    addLayout("LargerThanFourMegabytes", layout);
    return cases;
}

// Every case gets kWellFormedFrames of the 0.5 / -0.25 frame, so decoded samples can be checked
// against those levels.
std::vector<FormatCase> WellFormedWaves() {
    std::vector<FormatCase> cases;
    // Takes the layout by value, so later edits to the caller's layout do not reach cases already
    // added.
    auto add = [&cases](std::string name, WaveLayout layout) {
        layout.Data = Frames(layout, kWellFormedFrames);
        cases.push_back({std::move(name), std::move(layout)});
    };
    for (const std::uint16_t bits : {8, 16, 24, 32}) {
        for (const std::uint16_t channels : {1, 2}) {
            WaveLayout layout;
            layout.BitsPerSample = bits;
            layout.Channels = channels;
            add("Pcm" + std::to_string(bits) + (channels == 1 ? "Mono" : "Stereo"), layout);
        }
    }
    for (const std::uint16_t bits : {32, 64}) {
        WaveLayout layout;
        layout.FormatTag = kFloat;
        layout.BitsPerSample = bits;
        layout.Channels = 2;
        add("Float" + std::to_string(bits) + "Stereo", layout);
    }
    WaveLayout layout;
    layout.FormatTag = kExtensible;
    layout.SubFormatTag = kPcm;
    layout.BitsPerSample = 24;
    add("ExtensiblePcm24", layout);
    // Continues from ExtensiblePcm24's layout and keeps its kExtensible format tag.
    layout.SubFormatTag = kFloat;
    layout.BitsPerSample = 32;
    layout.Channels = 2;
    add("ExtensibleFloat32Stereo", layout);

    layout = WaveLayout{};
    layout.SampleRate = 8000;
    add("LowestRate", layout);
    layout.SampleRate = 192000;
    add("HighestRate", layout);
    layout = WaveLayout{};
    layout.ChunksBeforeFormat = Chunk("JUNK", Bytes(7, 0)); // odd length, padded
    layout.ChunksBeforeData = Chunk("LIST", Bytes(9, 'i'));
    add("OtherChunksAround", layout);
    return cases;
}

// gtest prints parameters with these, so a case shows its name and size instead of its bytes.
void PrintTo(const NamedWave& wave, std::ostream* out) {
    *out << wave.Name << " (" << wave.Contents.size() << " bytes)";
}

void PrintTo(const FormatCase& format, std::ostream* out) {
    *out << format.Name;
}

} // namespace lember::fixtures
