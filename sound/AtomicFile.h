#pragma once

// Writing a file so that it is either all there or not changed at all: the bytes go to a new file
// beside it under a temporary name, are flushed to the disk, and only then is that file renamed
// over the old one. A crash, a full disk or a refused write leaves the old file as it was and no
// temporary file behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lember {

// Nothing on success; otherwise a sentence for a person that names the file and says what went
// wrong, e.g. "Не удалось записать «1z3.wav» в «…/Мадина»: на диске не осталось места."
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file,
                                               std::span<const std::uint8_t> bytes);

// A file's bytes, at most maxBytes of them; nothing when it cannot be opened or read, or holds
// more.
std::optional<std::vector<std::uint8_t>> readFileWhole(const std::filesystem::path& file,
                                                       std::size_t maxBytes);

// The sentence for a file that could not be written, read or moved, with the system's reason.
std::string fileFailure(const char* verb, const std::filesystem::path& file, int error);

} // namespace lember
