/*
 * Tests readZip and writeZip from the outside. A round trip must give back every entry, and an
 * archive with one field patched must be refused with the right fault, entry and reason. readZip
 * takes a name predicate that splits entries into taken and passed ones. OneEntry finds the
 * headers of a single-entry archive from fixed record sizes, so hostileArchives can patch one
 * field per case. Each case then feeds the parameterised HostileZip test.
 */
#include "sound/ZipArchive.h"

#include <gtest/gtest.h>
#include <string>

namespace lember {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

bool everything(std::string_view) {
    return true;
}

// Takes every entry, under the given limits or the defaults.
ZipReading read(const Bytes& archive, const ZipLimits& limits = {}) {
    return readZip(archive, limits, everything);
}

TEST(ZipArchive, ReadsBackWhatItWritesStoredOrDeflated) {
    std::vector<ZipEntry> entries = {
        {"1z1.wav", Bytes(3000, 7)},                   // deflates well
        {"voice.txt", bytesOf("Говорящий: Мадина\n")}, // too short to gain from deflating
        {"1Error.wav", {}},                            // empty
    };
    // The first entry becomes 3000 sevens followed by 5000 varied bytes; i = 1 gives 7919 % 251 =
    // 138.
    for (int i = 0; i < 5000; ++i) {
        entries[0].bytes.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
    }
    const Bytes archive = writeZip(entries);
    const ZipReading reading = read(archive);
    ASSERT_TRUE(reading.accepted()) << reading.refusal().reason;
    ASSERT_EQ(reading->taken.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(reading->taken[i].name, entries[i].name);
        EXPECT_EQ(reading->taken[i].bytes, entries[i].bytes) << entries[i].name;
    }
    EXPECT_TRUE(reading->passed.empty());
    // The entries hold over 8000 bytes, so staying under 8500 requires the first entry to be
    // compressed.
    EXPECT_LT(archive.size(), 3000u + 5000u + 500u);
    // Writing the same entries twice must give identical bytes.
    EXPECT_EQ(writeZip(entries), archive); // the same voice always makes the same file
}

TEST(ZipArchive, PassesOverUnwantedEntriesWithoutInflatingThem) {
    // The unwanted entry would be refused as a zip bomb and as corrupt, were it inflated.
    Bytes archive = writeZip({{"big.bin", Bytes(8 * 1024 * 1024, 0)}, {"1z2.wav", bytesOf("b")}});
    // big.bin's data starts after a 30-byte header and a 7-byte name, at byte 37. Byte 40 is
    // therefore inside its compressed data, and reading only succeeds if that entry is never
    // inflated.
    archive[40] ^= 0xFF;
    const ZipReading reading =
        readZip(archive, {}, [](std::string_view name) { return name == "1z2.wav"; });
    ASSERT_TRUE(reading.accepted()) << reading.refusal().reason;
    ASSERT_EQ(reading->taken.size(), 1u);
    EXPECT_EQ(reading->taken[0].bytes, bytesOf("b"));
    EXPECT_EQ(reading->passed, std::vector<std::string>{"big.bin"});
}

// Offsets into an archive writeZip made of one entry: its local header, its data, its central
// directory header and the end record.
struct OneEntry {
    Bytes archive;
    std::size_t dataAt;
    std::size_t centralAt;
    std::size_t endAt;

    // These offsets hold only if writeZip writes no extra fields or archive comment. The data
    // follows a 30-byte local header and the name. The end record is the last 22 bytes. The one
    // 46-byte central header and its name sit directly before the end record.
    explicit OneEntry(const ZipEntry& entry) : archive(writeZip({entry})) {
        dataAt = 30 + entry.name.size();
        endAt = archive.size() - 22;
        centralAt = endAt - 46 - entry.name.size();
    }
    // Little-endian, as the ZIP format stores its fields.
    void put16(std::size_t at, std::uint16_t value) {
        archive[at] = static_cast<std::uint8_t>(value);
        archive[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void put32(std::size_t at, std::uint32_t value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    }
};

// 4000 bytes cycling in steps of 31. Its 7-byte name puts dataAt at 37.
OneEntry wave() {
    Bytes sound;
    for (int i = 0; i < 4000; ++i) {
        sound.push_back(static_cast<std::uint8_t>(i * 31 % 256));
    }
    return OneEntry({"1z5.wav", sound});
}

struct HostileCase {
    const char* name;
    Bytes archive;
    ZipFault fault;
    const char* entry; // the entry the refusal names
    ZipLimits limits = {};
};

std::vector<HostileCase> hostileArchives() {
    std::vector<HostileCase> cases;
    const auto add = [&](const char* name, Bytes archive, ZipFault fault, const char* entry,
                         ZipLimits limits = {}) {
        cases.push_back({name, std::move(archive), fault, entry, limits});
    };
    add("Empty", {}, ZipFault::NotZip, "");
    add("Text", bytesOf("Говорящий: Мадина"), ZipFault::NotZip, "");
    {
        Bytes cut = wave().archive;
        cut.resize(cut.size() / 2);
        // Halving the archive cuts off the central directory and the end record.
        add("CutInHalf", cut, ZipFault::Truncated, "");
    }
    {
        OneEntry zip = wave();
        // Offset 16 of the end record is where the central directory starts; here it points at the
        // archive's own end.
        zip.put32(zip.endAt + 16, static_cast<std::uint32_t>(zip.archive.size()));
        add("DirectoryBeyondTheEnd", zip.archive, ZipFault::Truncated, "");
    }
    {
        OneEntry zip = wave();
        // Offset 42 of a central header is the local header's offset.
        zip.put32(zip.centralAt + 42, 0x7FFFFFF0);
        add("EntryBeyondTheEnd", zip.archive, ZipFault::Truncated, "1z5.wav");
    }
    {
        OneEntry zip = wave();
        // Offset 20 of a central header is the compressed size, which here runs past the data into
        // the directory.
        zip.put32(zip.centralAt + 20, 0x00FFFFFF);
        add("EntryRunsIntoTheDirectory", zip.archive, ZipFault::Truncated, "1z5.wav");
    }
    {
        OneEntry zip = wave();
        // Byte 30 is the first letter of the local header's name, so it no longer matches the
        // central one.
        zip.archive[30] = 'X';
        add("LocalNameDiffers", zip.archive, ZipFault::Malformed, "1z5.wav");
    }
    add("SameNameTwice", writeZip({{"1z5.wav", bytesOf("a")}, {"1z5.wav", bytesOf("b")}}),
        ZipFault::Malformed, "1z5.wav");
    {
        OneEntry zip = wave();
        // The upper half of the external attributes holds a Unix mode, and 0120777 is a symbolic
        // link's type.
        zip.put32(zip.centralAt + 38, 0120777u << 16);
        add("SymbolicLink", zip.archive, ZipFault::SymbolicLink, "1z5.wav");
    }
    {
        OneEntry zip = wave();
        // Bit 0 of the flags marks an encrypted entry.
        zip.put16(zip.centralAt + 8, 1);
        add("Encrypted", zip.archive, ZipFault::Encrypted, "1z5.wav");
    }
    {
        OneEntry zip = wave();
        zip.put16(zip.centralAt + 10, 12);
        // The method is patched in both the central header and the local header (offset 8), so the
        // two agree.
        zip.put16(8, 12);
        add("Bzip2", zip.archive, ZipFault::UnsupportedMethod, "1z5.wav");
    }
    {
        OneEntry zip = wave();
        // 0xFFFFFFFF in the uncompressed size marks sizes kept in a Zip64 extra field.
        zip.put32(zip.centralAt + 24, 0xFFFFFFFF);
        add("Zip64Sizes", zip.archive, ZipFault::Zip64, "1z5.wav");
    }
    add("LargerThanTheCap", wave().archive, ZipFault::EntryTooLarge, "1z5.wav",
        {.maxEntryBytes = 3999});
    add("Bomb", writeZip({{"1z5.wav", Bytes(4 * 1024 * 1024, 0)}}), ZipFault::TooCompressed,
        "1z5.wav");
    // Either entry fits alone, but 600 + 600 = 1200 passes 1000 at the second, which is why the
    // second is named.
    add("TogetherTooLarge", writeZip({{"1z1.wav", Bytes(600, 1)}, {"1z2.wav", Bytes(600, 2)}}),
        ZipFault::TotalTooLarge, "1z2.wav", {.maxTotalBytes = 1000});
    {
        std::vector<ZipEntry> many;
        many.reserve(257);
        // 257 empty entries; the refusal names no entry.
        for (int i = 0; i < 257; ++i) {
            many.push_back({std::to_string(i) + ".bin", {}});
        }
        add("TooManyEntries", writeZip(many), ZipFault::TooManyEntries, "");
    }
    {
        OneEntry zip = wave();
        // Flips a byte ten bytes into the compressed data.
        zip.archive[zip.dataAt + 10] ^= 0x55;
        add("DataChanged", zip.archive, ZipFault::Corrupt, "1z5.wav");
    }
    {
        OneEntry zip = wave();
        zip.put32(zip.centralAt + 24, 3000); // claims less than it inflates to
        add("InflatesBeyondItsSize", zip.archive, ZipFault::Corrupt, "1z5.wav");
    }
    {
        OneEntry zip = wave();
        zip.put32(zip.centralAt + 24, 5000); // claims more than it inflates to
        add("InflatesShortOfItsSize", zip.archive, ZipFault::Corrupt, "1z5.wav");
    }
    return cases;
}

class HostileZip : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileZip, IsRefusedNamingWhatIsWrongAndWhere) {
    const ZipReading reading = read(GetParam().archive, GetParam().limits);
    ASSERT_FALSE(reading.accepted());
    EXPECT_EQ(reading.refusal().fault, GetParam().fault) << reading.refusal().reason;
    EXPECT_EQ(reading.refusal().entry, GetParam().entry);
    // For an empty entry name, find matches at 0, so only the fault is checked.
    EXPECT_NE(reading.refusal().reason.find(GetParam().entry), std::string::npos)
        << reading.refusal().reason;
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Archives, HostileZip, testing::ValuesIn(hostileArchives()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lember
