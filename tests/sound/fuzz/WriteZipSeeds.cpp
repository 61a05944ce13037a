// Writes a few voice archives into a folder as the zip fuzzer's seed corpus.
//   lember_zip_seeds <folder>

#include "sound/ZipArchive.h"
#include "tests/support/wave/WaveFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using lember::ZipEntry;

// Builds the archive in memory with writeZip, then writes it to the file. The result is true only
// if the stream is still good after the write, so a file that fails to open or to write adds
// nothing to the count.
bool writeSeed(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    const auto archive = lember::writeZip(entries);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()),
              static_cast<std::streamsize>(archive.size()));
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
    const auto tone = lember::fixtures::constantWave(0.5, 0.05, 8000);
    const std::string text = "speaker=Мадина\nlicence=CC0\n";
    const std::vector<std::uint8_t> about(text.begin(), text.end());
    int written = 0;
    // Each seed has a different shape: a single wave, a text entry among waves, a folder entry
    // with a wave inside it, and a block of zeros beside an empty entry. Each bool result adds 0
    // or 1 to `written`.
    written += writeSeed(folder / "one-wave.zip", {{"1z1.wav", tone}});
    written += writeSeed(folder / "voice.zip",
                         {{"voice.txt", about}, {"1z1.wav", tone}, {"1Error.wav", tone}});
    written += writeSeed(folder / "in-a-folder.zip", {{"Мадина/", {}}, {"Мадина/1z2.wav", tone}});
    written += writeSeed(folder / "silence.zip",
                         {{"1z3.wav", std::vector<std::uint8_t>(20000, 0)}, {"1z4.wav", {}}});
    std::printf("%d seeds in %s\n", written, folder.string().c_str());
    // The exit status is 1 when no seed could be written, so a build step that runs this notices a
    // folder it cannot fill.
    return written > 0 ? 0 : 1;
}
