/*
 * Builds little-endian RIFF wave files byte by byte for reader tests. A WaveLayout gives the
 * format fields, extra chunks, sample bytes and forged header values; waveFile lays out a RIFF
 * header, then the chunks before the format, the fmt chunk, the chunks before the data and the
 * data chunk. framesOf fills data with one repeated frame encoded by encodeSample. malformedWaves
 * derives broken files from the layout mono16 gives, by truncating, forging sizes, changing one
 * field or reordering chunks, and wellFormedWaves lists layouts meant to read correctly. The
 * printTo overloads name each case in test output.
 */
#include "tests/support/wave/WaveFixtures.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <string_view>

namespace lember::fixtures {

namespace {

// The value of type To with the same bits as `value` (the WebAssembly compiler's standard library
// has no std::bit_cast).
template <typename To, typename From> To sameBits(From value) {
    // Copying bytes is only meaningful when both types are the same size, so a mismatch fails to
    // compile.
    static_assert(sizeof(To) == sizeof(From));
    To result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// The low byte comes first, and only the low 16 bits are kept: 0x12345 writes 0x45 then 0x23.
void putU16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putU32(Bytes& out, std::uint32_t value) {
    // The low half goes first, which makes the 32-bit value little-endian as well.
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// Byte by byte: GCC 12's optimiser reports a false overflow for a ranged insert of a tag here.
void putTag(Bytes& out, std::string_view tag) {
    for (const char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

Bytes formatBody(const WaveLayout& layout) {
    // A negative forged value means the block align is derived: stereo 24-bit gives 2 × 3 = 6. A
    // forged value also skews the byte rate written below.
    const std::uint32_t blockAlign = layout.forgedBlockAlign >= 0
                                         ? static_cast<std::uint32_t>(layout.forgedBlockAlign)
                                         : layout.channels * (layout.bitsPerSample / 8u);
    Bytes body;
    putU16(body, layout.formatTag);
    putU16(body, layout.channels);
    putU32(body, layout.sampleRate);
    putU32(body, layout.sampleRate * blockAlign);
    putU16(body, blockAlign);
    putU16(body, layout.bitsPerSample);
    // The extension size of 22 counts the bytes that follow: valid bits (2), channel mask (4),
    // sub-format tag (2) and the 14-byte suffix.
    if (layout.formatTag == kExtensible) {
        putU16(body, 22);
        putU16(body, layout.bitsPerSample);
        putU32(body, layout.channels == 2 ? 3 : 4); // front left and right, or front centre
        putU16(body, layout.subFormatTag);
        const std::uint8_t suffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), std::begin(suffix), std::end(suffix));
    }
    return body;
}

Bytes framesOf(const WaveLayout& layout, std::size_t frames) {
    // An extensible file's samples are encoded by its sub-format.
    const std::uint16_t tag =
        layout.formatTag == kExtensible ? layout.subFormatTag : layout.formatTag;
    Bytes frame = encodeSample(0.5, tag, layout.bitsPerSample);
    // Only stereo gets a second sample; any other channel count gets one sample per frame, so a
    // case with another count must size its data itself.
    if (layout.channels == 2) {
        append(frame, encodeSample(-0.25, tag, layout.bitsPerSample));
    }
    Bytes data;
    data.reserve(frame.size() * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        append(data, frame);
    }
    return data;
}

WaveLayout mono16(std::size_t frames = kWellFormedFrames) {
    WaveLayout layout;
    layout.data = framesOf(layout, frames);
    return layout;
}

} // namespace

// The size field excludes the pad byte: a 7-byte body makes 8 + 7 + 1 = 16 bytes.
Bytes chunk(const char (&id)[5], const Bytes& body) {
    Bytes out;
    putTag(out, std::string_view(id, 4));
    putU32(out, static_cast<std::uint32_t>(body.size()));
    append(out, body);
    if (body.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

Bytes waveFile(const WaveLayout& layout) {
    Bytes chunks = layout.chunksBeforeFormat;
    append(chunks, chunk("fmt ", formatBody(layout)));
    append(chunks, layout.chunksBeforeData);
    Bytes data = chunk("data", layout.data);
    // The data chunk is built first and its size field, bytes 4 to 7, is overwritten afterwards,
    // so the body keeps its real length.
    if (layout.forgedDataSize >= 0) {
        const auto size = static_cast<std::uint32_t>(layout.forgedDataSize);
        for (int i = 0; i < 4; ++i) {
            data[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
    }
    append(chunks, data);

    Bytes file;
    putTag(file, "RIFF");
    putU32(file, layout.forgedRiffSize >= 0 ? static_cast<std::uint32_t>(layout.forgedRiffSize)
                                            : static_cast<std::uint32_t>(4 + chunks.size()));
    putTag(file, "WAVE");
    append(file, chunks);
    return file;
}

Bytes encodeSample(double value, std::uint16_t formatTag, std::uint16_t bits) {
    Bytes out;
    if (formatTag == kFloat && bits == 32) {
        putU32(out, sameBits<std::uint32_t>(static_cast<float>(value)));
    } else if (formatTag == kFloat && bits == 64) {
        const auto raw = sameBits<std::uint64_t>(value);
        putU32(out, static_cast<std::uint32_t>(raw));
        putU32(out, static_cast<std::uint32_t>(raw >> 32));
    } else if (bits == 8) {
        // 8-bit samples are unsigned with an offset of 128: 0.5 gives 64 + 128 = 192.
        out.push_back(static_cast<std::uint8_t>(std::lround(value * 128.0) + 128));
    } else {
        // ldexp scales by 2^(bits-1): at 16 bits 0.5 gives 16384, written as 0x00 then 0x40; a
        // negative value is written in two's complement through the unsigned cast.
        const auto scaled = static_cast<std::int64_t>(std::llround(std::ldexp(value, bits - 1)));
        const auto raw = static_cast<std::uint64_t>(scaled);
        for (int i = 0; i < bits / 8; ++i) {
            out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
        }
    }
    return out;
}

Bytes constantWave(double value, double seconds, std::uint32_t sampleRate) {
    WaveLayout layout;
    layout.sampleRate = sampleRate;
    // Frames are rounded: 0.1 s at 8000 Hz gives 800 frames of one 16-bit PCM sample each.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    const Bytes sample = encodeSample(value, kPcm, 16);
    layout.data.reserve(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        append(layout.data, sample);
    }
    return waveFile(layout);
}

std::vector<NamedWave> malformedWaves() {
    std::vector<NamedWave> cases;
    auto add = [&cases](std::string name, const Bytes& contents) {
        cases.push_back({std::move(name), contents});
    };
    auto addLayout = [&add](std::string name, const WaveLayout& layout) {
        add(std::move(name), waveFile(layout));
    };

    const Bytes good = waveFile(mono16());
    add("Empty", {});
    const std::string_view text = "This is not a sound, only some text.\n";
    add("Text", Bytes(text.begin(), text.end()));
    // The first 12 bytes hold only the RIFF id, its size and "WAVE".
    add("HeaderOnly", Bytes(good.begin(), good.begin() + 12));
    // The fmt chunk starts at byte 12 and its body at byte 20, so 30 bytes stop inside that body.
    add("CutInFormatChunk", Bytes(good.begin(), good.begin() + 30));
    add("CutInData", Bytes(good.begin(), good.end() - 51));

    WaveLayout layout = mono16();
    layout.forgedDataSize = 0xFFFFFFF0;
    addLayout("DataSizeBeyondFile", layout);
    layout = mono16();
    layout.forgedRiffSize = 0xFFFFFFF0;
    addLayout("RiffSizeBeyondFile", layout);
    layout = mono16();
    layout.forgedBlockAlign = 3;
    addLayout("BlockAlignWrong", layout);
    layout = mono16();
    layout.forgedBlockAlign = 0;
    addLayout("BlockAlignZero", layout);

    layout = mono16();
    layout.channels = 0;
    addLayout("ZeroChannels", layout);
    layout = mono16();
    layout.channels = 3;
    // The data is tripled because framesOf writes one sample per frame for any count but two, and
    // three channels need three.
    layout.data.resize(layout.data.size() * 3);
    addLayout("ThreeChannels", layout);
    for (const std::uint32_t rate : {0u, 1u, 7999u, 192001u, 4000000000u}) {
        layout = mono16();
        layout.sampleRate = rate;
        addLayout("SampleRate" + std::to_string(rate), layout);
    }
    for (const std::uint16_t bits : {0, 4, 12, 48}) {
        layout = mono16();
        layout.bitsPerSample = bits;
        addLayout("Bits" + std::to_string(bits), layout);
    }
    layout = mono16();
    layout.formatTag = 2; // ADPCM, which the reader does not decode
    addLayout("CompressedFormat", layout);
    layout = mono16();
    layout.formatTag = kFloat;
    addLayout("Float16Bits", layout);
    layout = mono16();
    layout.formatTag = kExtensible;
    layout.subFormatTag = 0x55; // MPEG layer 3
    addLayout("ExtensibleCompressed", layout);

    // A sub-format GUID that is not one of the standard ones, whatever its first two bytes say.
    layout = mono16();
    layout.formatTag = kExtensible;
    layout.bitsPerSample = 24;
    layout.data = framesOf(layout, kWellFormedFrames);
    Bytes unknownGuid = waveFile(layout);
    // The offset is 12 bytes of RIFF header, 8 of fmt chunk header and 26 into the body: 16 base
    // bytes, then 2 for the extension size, 2 for valid bits, 4 for the mask and 2 for the tag.
    unknownGuid[12 + 8 + 26] ^= 0xFF; // the first byte after the tag in the format chunk's GUID
    add("ExtensibleUnknownSubFormat", unknownGuid);

    layout = mono16(0);
    addLayout("NoFrames", layout);
    layout = mono16(0);
    // A single byte is odd, so chunk() pads it.
    layout.data = {0x00};
    addLayout("PartialFrameOnly", layout);
    // 21 seconds at the lowest rate accepted: longer than any clip the program plays.
    layout = mono16(21 * 8000);
    layout.sampleRate = 8000;
    addLayout("TooLong", layout);

    // Chunk order: data before its format, a second format, no data at all.
    Bytes dataFirst;
    putTag(dataFirst, "RIFF");
    const Bytes data = chunk("data", mono16().data);
    // Bytes 12 to 36 are the fmt chunk, 8 bytes of header and 16 of body, because the good file
    // has no chunk before it and no extension.
    const Bytes format = Bytes(good.begin() + 12, good.begin() + 36);
    putU32(dataFirst, static_cast<std::uint32_t>(4 + data.size() + format.size()));
    putTag(dataFirst, "WAVE");
    append(dataFirst, data);
    append(dataFirst, format);
    add("DataBeforeFormat", dataFirst);
    layout = mono16();
    layout.chunksBeforeData = format;
    addLayout("TwoFormatChunks", layout);
    add("NoDataChunk", Bytes(good.begin(), good.begin() + 36));
    Bytes noDataChunk(good.begin(), good.begin() + 36);
    // A 36-byte file leaves 36 - 8 = 28 bytes after the RIFF size field.
    noDataChunk[4] = 28; // RIFF size now matches what is left
    add("NoDataChunkConsistent", noDataChunk);
    layout = mono16();
    layout.chunksBeforeFormat = chunk("LIST", Bytes(10, 'x'));
    // Byte 6 is the third byte of the size field, so the size of 10 becomes 0x1000A, that is
    // 65546.
    layout.chunksBeforeFormat[6] = 0x01; // the extra chunk claims more than the file holds
    addLayout("OtherChunkBeyondFile", layout);

    // Larger than the reader takes at all, although its header is honest.
    layout = mono16(2 * 1024 * 1024 + 16);
    layout.sampleRate = 192000;
    addLayout("LargerThanFourMegabytes", layout);
    return cases;
}

std::vector<FormatCase> wellFormedWaves() {
    std::vector<FormatCase> cases;
    auto add = [&cases](std::string name, WaveLayout layout) {
        // Data is encoded from the layout as finally passed in, so setting fields before add() is
        // enough.
        layout.data = framesOf(layout, kWellFormedFrames);
        cases.push_back({std::move(name), std::move(layout)});
    };
    for (const std::uint16_t bits : {8, 16, 24, 32}) {
        for (const std::uint16_t channels : {1, 2}) {
            WaveLayout layout;
            layout.bitsPerSample = bits;
            layout.channels = channels;
            add("Pcm" + std::to_string(bits) + (channels == 1 ? "Mono" : "Stereo"), layout);
        }
    }
    for (const std::uint16_t bits : {32, 64}) {
        WaveLayout layout;
        layout.formatTag = kFloat;
        layout.bitsPerSample = bits;
        layout.channels = 2;
        add("Float" + std::to_string(bits) + "Stereo", layout);
    }
    WaveLayout layout;
    layout.formatTag = kExtensible;
    layout.subFormatTag = kPcm;
    layout.bitsPerSample = 24;
    add("ExtensiblePcm24", layout);
    // The layout is reused: this case keeps kExtensible and the earlier fields, and add() rebuilds
    // its data from the new ones.
    layout.subFormatTag = kFloat;
    layout.bitsPerSample = 32;
    layout.channels = 2;
    add("ExtensibleFloat32Stereo", layout);

    layout = WaveLayout{};
    layout.sampleRate = 8000;
    add("LowestRate", layout);
    layout.sampleRate = 192000;
    add("HighestRate", layout);
    layout = WaveLayout{};
    // A 7-byte body is odd, so the chunk takes 8 + 7 + 1 = 16 bytes.
    layout.chunksBeforeFormat = chunk("JUNK", Bytes(7, 0)); // odd length, padded
    layout.chunksBeforeData = chunk("LIST", Bytes(9, 'i'));
    add("OtherChunksAround", layout);
    return cases;
}

void printTo(const NamedWave& wave, std::ostream* out) {
    *out << wave.name << " (" << wave.contents.size() << " bytes)";
}

void printTo(const FormatCase& format, std::ostream* out) {
    *out << format.name;
}

} // namespace lember::fixtures
