#pragma once

// The zip container a voice travels in, read and written here; zlib does the deflating and the
// checksums. A zip from another person is untrusted: every offset and size is checked against the
// bytes present before it is used, only the entries the caller asks for are ever inflated, each
// within caps on its size and on how far it was compressed (a zip bomb), its checksum is checked,
// and an entry name is only ever compared, never made into a path.

#include "sound/Outcome.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lember {

struct ZipEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Deflates each entry (or stores it, when that is smaller), as a regular file readable by all,
// dated 1 January 1980 so that the same entries always make the same bytes.
std::vector<std::uint8_t> writeZip(const std::vector<ZipEntry>& entries);

struct ZipLimits {
    std::size_t maxEntries = 256;                 // in the whole archive, wanted or not
    std::size_t maxEntryBytes = 4 * 1024 * 1024;  // one wanted entry, inflated
    std::size_t maxTotalBytes = 64 * 1024 * 1024; // every wanted entry, inflated
    std::size_t maxRatio = 100;                   // inflated to compressed, above ratioFrom
    std::size_t ratioFrom = 64 * 1024;
};

enum class ZipFault {
    NotZip,
    Truncated, // the directory or an entry lies beyond the bytes present
    Malformed, // the directory contradicts itself or an entry's own header
    TooManyEntries,
    Zip64, // sizes beyond 4 GiB: never a voice
    Encrypted,
    UnsupportedMethod, // neither stored nor deflated
    SymbolicLink,
    EntryTooLarge,
    TooCompressed,
    TotalTooLarge,
    Corrupt, // does not inflate, or not to its declared size and checksum
};

struct ZipRefusal {
    ZipFault fault = ZipFault::NotZip;
    std::string entry;  // the entry's name as the archive spells it; empty for the whole archive
    std::string reason; // for a person, in the program's language
};

struct ZipContents {
    std::vector<ZipEntry> taken;     // the wanted entries, in the archive's order
    std::vector<std::string> passed; // the names of the others (folders included), not inflated
};

using ZipReading = Outcome<ZipContents, ZipRefusal>;

// Reads the archive through its central directory, inflating only the entries `wanted` accepts.
// A symbolic link, an encrypted entry or one over the limits is refused when wanted, and passed
// over otherwise.
ZipReading readZip(std::span<const std::uint8_t> bytes, const ZipLimits& limits,
                   const std::function<bool(std::string_view name)>& wanted);

} // namespace lember
