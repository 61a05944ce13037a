#pragma once

// A fresh folder under the system's temporary directory, removed with everything in it when the
// test ends.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace lember {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Creates a folder inside, with its parents.
    std::filesystem::path make(const std::filesystem::path& relative) const;

    static void write(const std::filesystem::path& file, std::string_view contents);
    static void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

private:
    std::filesystem::path path_;
};

} // namespace lember
