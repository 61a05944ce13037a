// Writes the test fixtures into a folder as the fuzzer's seed corpus.
//   lember_wave_seeds <folder>

#include "tests/support/wave/WaveFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Larger inputs only slow the fuzzer down; the size limit itself is tested elsewhere.
constexpr std::size_t kLargestSeed = 64 * 1024;

bool writeSeed(const std::filesystem::path& file, const lember::fixtures::Bytes& contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(contents.data()),
              static_cast<std::streamsize>(contents.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    int written = 0;
    for (const auto& wave : lember::fixtures::malformedWaves()) {
        if (wave.contents.size() <= kLargestSeed) {
            written += writeSeed(folder / ("malformed-" + wave.name + ".wav"), wave.contents);
        }
    }
    for (const auto& format : lember::fixtures::wellFormedWaves()) {
        written += writeSeed(folder / ("format-" + format.name + ".wav"),
                             lember::fixtures::waveFile(format.layout));
    }
    std::printf("%d seeds in %s\n", written, folder.string().c_str());
    return written > 0 ? 0 : 1;
}
