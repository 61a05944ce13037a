// libFuzzer target for the zip reader a shared voice goes through. Besides the sanitizers' own
// checks, it holds the reader to its promises: only wanted entries are taken, each within its
// cap, all of them within the total, and a refusal always says why.

#include "sound/ZipArchive.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool wanted(std::string_view name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".wav";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr lember::ZipLimits kLimits{.maxEntries = 64,
                                        .maxEntryBytes = 256 * 1024,
                                        .maxTotalBytes = 1024 * 1024,
                                        .maxRatio = 50,
                                        .ratioFrom = 4096};
    const auto reading = lember::readZip({data, size}, kLimits, wanted);
    if (!reading) {
        require(!reading.refusal().reason.empty());
        return 0;
    }
    std::size_t total = 0;
    for (const auto& entry : reading->taken) {
        require(wanted(entry.name));
        require(entry.bytes.size() <= kLimits.maxEntryBytes);
        total += entry.bytes.size();
    }
    require(total <= kLimits.maxTotalBytes);
    require(reading->taken.size() + reading->passed.size() <= kLimits.maxEntries);
    return 0;
}
