/*
 * Creates a directory with a random name under the system temporary directory on construction and
 * deletes it, with everything in it, on destruction. make adds nested folders beneath it, and the
 * static write overloads replace a file's bytes, throwing when that fails.
 */
#include "tests/sound/TempFolder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace lember {

TempFolder::TempFolder() {
    std::random_device entropy;
    // create_directory returns false when the name already exists, so a clash draws a fresh random
    // number, up to 100 tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("lember-sound-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempFolder::~TempFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::make(const std::filesystem::path& relative) const {
    std::filesystem::path folder = path_ / relative;
    std::filesystem::create_directories(folder);
    return folder;
}

void TempFolder::write(const std::filesystem::path& file, std::string_view contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A file that could not be opened leaves the stream failed, so one check after the write
    // covers both opening and writing.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void TempFolder::write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace lember
