/*
 * Reads and writes zip archives over byte spans. writeZip lays out each entry's local header and
 * data in turn, builds the central directory alongside, and appends it with the end record.
 * readZip works from the back: findEnd locates the end record, the directory it names is walked
 * record by record, and each wanted entry is held to the limits before extract compares its local
 * header with the directory, inflates or copies its data and checks its CRC. Every refusal goes
 * through refuse, which pairs a fault with the entry's name and a message for a person.
 */
#include "sound/ZipArchive.h"

#include "sound/LittleEndian.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <zlib.h>

namespace lember {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
// Fixed parts of the local header, the central directory record and the end record; names and
// extra fields follow the first two.
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kEndBytes = 22;
// The comment length is a 16-bit field, so no end record lies further than 22 + 65535 bytes from
// the end.
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
// "Version made by": the attributes are a Unix mode (the upper byte), zip format version 2.0.
constexpr std::uint16_t kMadeOnUnix = 3 << 8 | 20;
constexpr std::uint16_t kVersionNeeded = 20;
// Unix mode bits: the file-type mask, the symbolic-link type, and a regular file readable by all
// and writable by its owner (0644).
constexpr std::uint32_t kModeTypeMask = 0170000;
constexpr std::uint32_t kModeSymbolicLink = 0120000;
constexpr std::uint32_t kModeRegularReadable = 0100644;
constexpr std::uint16_t kDosDate1980 = 1 << 5 | 1; // 1 January 1980, 00:00

using littleEndian::putU16;
using littleEndian::putU32;
using littleEndian::readU16;
using littleEndian::readU32;

// CRC-32 of the whole span, the value zip stores per entry; an empty span yields crc32's initial
// value, 0.
std::uint32_t checksum(Bytes bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most UINT_MAX bytes at a time.
    for (std::size_t at = 0; at < bytes.size(); at += UINT_MAX) {
        const std::size_t part = std::min<std::size_t>(bytes.size() - at, UINT_MAX);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(part));
    }
    return static_cast<std::uint32_t>(crc);
}

// Raw deflate (no zlib header), as zip holds it; nothing when zlib fails.
std::vector<std::uint8_t> deflateRaw(Bytes input) {
    z_stream stream{};
    // A negative window size selects a raw deflate stream with no zlib header or trailer; 8 is
    // zlib's default memory level.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // deflateBound sizes the output so that a single deflate call with Z_FINISH can complete the
    // stream; any status but Z_STREAM_END is taken as failure.
    std::vector<std::uint8_t> output(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int status = deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? output : std::vector<std::uint8_t>{};
}

// Inflates into exactly `size` bytes; nothing unless the stream ends there, neither short of it
// nor with more to give.
std::optional<std::vector<std::uint8_t>> inflateRaw(Bytes input, std::size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> output(size);
    std::uint8_t spare = 0; // one byte beyond, to tell a longer stream from an exact one
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    // An empty entry still needs somewhere to write: the spare byte, so that a stream that would
    // produce data is caught.
    stream.next_out = size > 0 ? output.data() : &spare;
    stream.avail_out = size > 0 ? static_cast<uInt>(size) : 1;
    int status = inflate(&stream, Z_FINISH);
    // The output is full but the stream has not ended: one more byte of room shows whether it ends
    // right there or has more to give, which would land in spare and push total_out past size.
    if (status != Z_STREAM_END && stream.total_out == size && size > 0) {
        stream.next_out = &spare;
        stream.avail_out = 1;
        status = inflate(&stream, Z_FINISH);
    }
    // For example, with size 10 a stream of 11 bytes leaves total_out at 11 after the second call,
    // and a stream of 9 ends with total_out at 9; both are refused.
    const bool exact = status == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!exact) {
        return std::nullopt;
    }
    return output;
}

std::string inQuotes(std::string_view name) {
    return "«" + std::string(name) + "»";
}

ZipRefusal refuse(ZipFault fault, std::string_view entry, std::string reason) {
    return {fault, std::string(entry), std::move(reason)};
}

// Whole units, rounded down: 4194304 bytes reads as 4 МБ, 1500 bytes as 1 КБ.
std::string sizeText(std::size_t bytes) {
    if (bytes >= 1024 * 1024) {
        return std::to_string(bytes / (1024 * 1024)) + " МБ";
    }
    if (bytes >= 1024) {
        return std::to_string(bytes / 1024) + " КБ";
    }
    return std::to_string(bytes) + " байт";
}

// One central directory record as readZip decodes it, sizes widened to size_t; localHeader is the
// offset of the entry's local header from the start of the bytes.
struct CentralEntry {
    std::string name;
    std::uint16_t madeBy = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::size_t compressedSize = 0;
    std::size_t size = 0;
    std::uint32_t attributes = 0;
    std::size_t localHeader = 0;
};

// The end record: the last signature from which a whole record with its comment fits.
std::optional<std::size_t> findEnd(Bytes bytes) {
    if (bytes.size() < kEndBytes) {
        return std::nullopt;
    }
    // The search goes no further back than the longest record with its comment could start.
    const std::size_t lowest =
        bytes.size() > kEndBytes + kLongestComment ? bytes.size() - kEndBytes - kLongestComment : 0;
    // Backwards from the last place a whole 22-byte record fits, so the candidate nearest the end
    // is taken first; the post-decrement also tests lowest itself.
    for (std::size_t at = bytes.size() - kEndBytes + 1; at-- > lowest;) {
        // A signature counts only if the comment length at offset 20 carries the record exactly to
        // the last byte; a match elsewhere is passed over.
        if (readU32(bytes, at) == kEndSignature &&
            at + kEndBytes + readU16(bytes, at + 20) == bytes.size()) {
            return at;
        }
    }
    return std::nullopt;
}

// The external attributes' upper 16 bits are read as a Unix mode only when the made-by host byte
// is Unix (3); their file-type bits are then compared with the link type.
bool isSymbolicLink(const CentralEntry& entry) {
    return (entry.madeBy >> 8) == 3 &&
           ((entry.attributes >> 16) & kModeTypeMask) == kModeSymbolicLink;
}

Outcome<std::vector<std::uint8_t>, ZipRefusal> extract(Bytes bytes, std::size_t directoryAt,
                                                       const CentralEntry& entry) {
    const std::string_view name = entry.name;
    // Entries lie before the directory, so directoryAt bounds the header; testing the order first
    // keeps the subtraction from wrapping.
    if (entry.localHeader > directoryAt || directoryAt - entry.localHeader < kLocalHeaderBytes) {
        return refuse(ZipFault::Truncated, name,
                      "запись " + inQuotes(name) + " лежит за пределами архива");
    }
    const std::size_t at = entry.localHeader;
    if (readU32(bytes, at) != kLocalHeaderSignature) {
        return refuse(ZipFault::Malformed, name,
                      "на месте записи " + inQuotes(name) + " нет её заголовка");
    }
    const std::size_t nameLength = readU16(bytes, at + 26);
    const std::size_t extraLength = readU16(bytes, at + 28);
    // The local header's own name and extra-field lengths, at offsets 26 and 28, place the data;
    // the extra field may differ in length from the directory's.
    const std::size_t dataAt = at + kLocalHeaderBytes + nameLength + extraLength;
    // Written as a subtraction so that it cannot overflow, since dataAt is known to be no greater
    // than directoryAt at that point.
    if (dataAt > directoryAt || entry.compressedSize > directoryAt - dataAt) {
        return refuse(ZipFault::Truncated, name,
                      "запись " + inQuotes(name) + " обрывается: архив неполон");
    }
    const std::string_view localName(reinterpret_cast<const char*>(bytes.data() + at + 30),
                                     nameLength);
    // Offset 8 of the local header holds the compression method, which must agree with the
    // directory, as must the name.
    if (localName != name || readU16(bytes, at + 8) != entry.method) {
        return refuse(ZipFault::Malformed, name,
                      "заголовок записи " + inQuotes(name) + " расходится с оглавлением архива");
    }
    const Bytes data = bytes.subspan(dataAt, entry.compressedSize);
    std::optional<std::vector<std::uint8_t>> contents;
    if (entry.method == kStored) {
        // A stored entry whose two sizes differ leaves contents empty and falls through to the
        // Corrupt refusal below.
        if (entry.compressedSize == entry.size) {
            contents.emplace(data.begin(), data.end());
        }
    } else {
        contents = inflateRaw(data, entry.size);
    }
    if (!contents || checksum(*contents) != entry.crc) {
        return refuse(ZipFault::Corrupt, name,
                      "запись " + inQuotes(name) + " повреждена: не совпадает контрольная сумма");
    }
    return std::move(*contents);
}

} // namespace

std::vector<std::uint8_t> writeZip(const std::vector<ZipEntry>& entries) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const ZipEntry& entry : entries) {
        const std::uint32_t crc = checksum(entry.bytes);
        std::vector<std::uint8_t> deflated = deflateRaw(entry.bytes);
        // Stored when deflate failed (empty result) or saved nothing; an empty entry is therefore
        // always stored, since any finished deflate stream is at least one byte.
        const bool stored = deflated.empty() || deflated.size() >= entry.bytes.size();
        const std::span<const std::uint8_t> data =
            stored ? std::span(entry.bytes) : std::span(deflated);
        const auto offset = static_cast<std::uint32_t>(out.size());
        // The fields the local header and the directory record share, in the same order in both:
        // version needed, flags, method, time, date, CRC, compressed and stated sizes, name
        // length, extra length.
        const auto writeCommon = [&](std::vector<std::uint8_t>& to) {
            putU16(to, kVersionNeeded);
            putU16(to, 0); // flags
            putU16(to, stored ? kStored : kDeflated);
            putU16(to, 0); // time
            putU16(to, kDosDate1980);
            putU32(to, crc);
            putU32(to, static_cast<std::uint32_t>(data.size()));
            putU32(to, static_cast<std::uint32_t>(entry.bytes.size()));
            putU16(to, static_cast<std::uint32_t>(entry.name.size()));
            putU16(to, 0); // extra field
        };
        putU32(out, kLocalHeaderSignature);
        writeCommon(out);
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), data.begin(), data.end());

        putU32(directory, kCentralHeaderSignature);
        // A directory record adds the made-by version before the shared fields, then the comment
        // length, disk number, internal and external attributes and the local header's offset.
        putU16(directory, kMadeOnUnix);
        writeCommon(directory);
        putU16(directory, 0); // comment
        putU16(directory, 0); // disk
        putU16(directory, 0); // internal attributes
        // The Unix mode goes in the upper half of the external attributes, where isSymbolicLink
        // looks for it.
        putU32(directory, kModeRegularReadable << 16);
        putU32(directory, offset);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    const auto directoryAt = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    // The end record: disk numbers 0, entries on this disk and in total, directory size, its
    // offset, and an empty comment; these are the fields readZip reads back at offsets 4 to 20.
    putU32(out, kEndSignature);
    putU16(out, 0);
    putU16(out, 0);
    putU16(out, static_cast<std::uint32_t>(entries.size()));
    putU16(out, static_cast<std::uint32_t>(entries.size()));
    putU32(out, static_cast<std::uint32_t>(directory.size()));
    putU32(out, directoryAt);
    putU16(out, 0);
    return out;
}

ZipReading readZip(Bytes bytes, const ZipLimits& limits,
                   const std::function<bool(std::string_view name)>& wanted) {
    const std::optional<std::size_t> end = findEnd(bytes);
    if (!end) {
        // With no end record, a local header signature at the start tells a cut-off download apart
        // from a file that is no zip at all.
        const bool startsLikeZip = bytes.size() >= 4 && readU32(bytes, 0) == kLocalHeaderSignature;
        return startsLikeZip ? refuse(ZipFault::Truncated, "",
                                      "архив обрывается: нет его оглавления (файл недокачан?)")
                             : refuse(ZipFault::NotZip, "", "это не zip-архив");
    }
    // End-record offsets 10, 12 and 16: total entry count, directory size and directory offset.
    const std::size_t count = readU16(bytes, *end + 10);
    const std::size_t directorySize = readU32(bytes, *end + 12);
    const std::size_t directoryAt = readU32(bytes, *end + 16);
    // A zip64 archive has its own end record and a locator for it just before this one.
    const bool zip64Locator = *end >= 20 && readU32(bytes, *end - 20) == kZip64LocatorSignature;
    // These all-ones values are what an archive with a zip64 end record leaves in the ordinary
    // one.
    if (zip64Locator || count == 0xFFFF || directorySize == 0xFFFFFFFF ||
        directoryAt == 0xFFFFFFFF) {
        return refuse(ZipFault::Zip64, "", "архив в формате zip64; голос сохраняют в обычном zip");
    }
    // Both disk numbers must be zero and the entries on this disk must be all of them, so only
    // single-volume archives pass.
    if (readU16(bytes, *end + 4) != 0 || readU16(bytes, *end + 6) != 0 ||
        readU16(bytes, *end + 8) != count) {
        return refuse(ZipFault::Malformed, "", "архив разбит на несколько томов");
    }
    if (count > limits.maxEntries) {
        return refuse(ZipFault::TooManyEntries, "",
                      "в архиве " + std::to_string(count) + " записей, больше " +
                          std::to_string(limits.maxEntries));
    }
    // The directory must end exactly where the end record starts: with the end record at 1000 and
    // the directory at 900, its size must be 100.
    if (directoryAt > *end || directorySize != *end - directoryAt) {
        return refuse(ZipFault::Truncated, "", "оглавление архива лежит за его пределами");
    }

    ZipContents contents;
    std::vector<std::string> names;
    std::size_t total = 0;
    std::size_t at = directoryAt;
    for (std::size_t i = 0; i < count; ++i) {
        // This cannot wrap: at starts no later than *end, and the check below keeps every step
        // from going past it.
        if (*end - at < kCentralHeaderBytes || readU32(bytes, at) != kCentralHeaderSignature) {
            return refuse(ZipFault::Malformed, "", "оглавление архива повреждено");
        }
        const std::size_t nameLength = readU16(bytes, at + 28);
        // The extra field's and the file comment's lengths, neither of which readZip uses.
        const std::size_t skip = readU16(bytes, at + 30) + std::size_t{readU16(bytes, at + 32)};
        // Name, extra field and comment must all fit before the end record, or the record is
        // refused.
        if (*end - at - kCentralHeaderBytes < nameLength + skip) {
            return refuse(ZipFault::Malformed, "", "оглавление архива повреждено");
        }
        CentralEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(bytes.data() + at + kCentralHeaderBytes),
                          nameLength);
        entry.madeBy = readU16(bytes, at + 4);
        entry.flags = readU16(bytes, at + 8);
        entry.method = readU16(bytes, at + 10);
        entry.crc = readU32(bytes, at + 16);
        entry.compressedSize = readU32(bytes, at + 20);
        entry.size = readU32(bytes, at + 24);
        entry.attributes = readU32(bytes, at + 38);
        entry.localHeader = readU32(bytes, at + 42);
        at += kCentralHeaderBytes + nameLength + skip;

        // An unwanted entry is only named: none of the checks below apply to it and it is never
        // inflated.
        if (!wanted(entry.name)) {
            contents.passed.push_back(std::move(entry.name));
            continue;
        }
        const std::string_view name = entry.name;
        // Duplicates are looked for among wanted names only, by a linear search over a list that
        // maxEntries bounds.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            return refuse(ZipFault::Malformed, name,
                          "в архиве дважды записан файл " + inQuotes(name));
        }
        names.emplace_back(name);
        // All-ones sizes or offset in a record mean the real values sit in a zip64 extra field.
        if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
            entry.localHeader == 0xFFFFFFFF) {
            return refuse(ZipFault::Zip64, name, "запись " + inQuotes(name) + " в формате zip64");
        }
        if (isSymbolicLink(entry)) {
            return refuse(ZipFault::SymbolicLink, name,
                          inQuotes(name) + " в архиве — символическая ссылка, а не файл");
        }
        if ((entry.flags & kEncryptedFlag) != 0) {
            return refuse(ZipFault::Encrypted, name, "запись " + inQuotes(name) + " зашифрована");
        }
        if (entry.method != kStored && entry.method != kDeflated) {
            return refuse(ZipFault::UnsupportedMethod, name,
                          "запись " + inQuotes(name) + " сжата неизвестным способом (" +
                              std::to_string(entry.method) + ")");
        }
        if (entry.size > limits.maxEntryBytes) {
            return refuse(ZipFault::EntryTooLarge, name,
                          inQuotes(name) + " больше " + sizeText(limits.maxEntryBytes));
        }
        // The ratio test starts above ratioFrom: with the defaults, a 1 MiB entry (1048576 / 100 =
        // 10485) is refused when compressed to fewer than 10485 bytes, while a 60 KiB entry may be
        // compressed any amount.
        if (entry.size > limits.ratioFrom && entry.size / limits.maxRatio > entry.compressedSize) {
            return refuse(
                ZipFault::TooCompressed, name,
                inQuotes(name) + " сжат в " +
                    std::to_string(entry.size / std::max<std::size_t>(entry.compressedSize, 1)) +
                    " раз: так сжимают не звук, а ловушку для распаковщика");
        }
        // The stated size is added before inflating, and extract then holds each entry to exactly
        // that size, so the total limit is enforced without inflating anything beyond it.
        total += entry.size;
        if (total > limits.maxTotalBytes) {
            return refuse(ZipFault::TotalTooLarge, name,
                          "вместе с " + inQuotes(name) + " файлы голоса больше " +
                              sizeText(limits.maxTotalBytes));
        }
        // Entries are taken one by one; the first refusal discards the entries already taken.
        auto extracted = extract(bytes, directoryAt, entry);
        if (!extracted) {
            return extracted.refusal();
        }
        // taken keeps the archive's order, as passed does for the unwanted names.
        contents.taken.push_back({std::move(entry.name), *std::move(extracted)});
    }
    return contents;
}

} // namespace lember
