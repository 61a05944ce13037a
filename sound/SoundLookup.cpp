/*
 * Finds a sound file by name across the pinned folders and reads its bytes up to a limit.
 * readSoundFile tries each folder in order through the platform's openSoundFile, passing over
 * folders with nothing there and stopping at the first that yields a file or a refusal. readAll
 * then reads that file in pieces.
 */
#include "sound/SoundLookup.h"

#include "content/SoundFiles.h"
#include "sound/SoundFileOpening.h"

#include <algorithm>

namespace lember {

namespace {

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMebibyte = 1024 * 1024;
    // Example: 16777216 bytes gives 16 MiB, while 1000 bytes or 1.5 MiB are given in bytes.
    if (bytes >= kMebibyte && bytes % kMebibyte == 0) {
        return std::to_string(bytes / kMebibyte) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string tooLargeText(std::size_t maxBytes) {
    return "larger than " + sizeText(maxBytes);
}

Outcome<std::vector<std::uint8_t>, std::string> readAll(OpenedSoundFile& file,
                                                        std::size_t maxBytes) {
    // Read in pieces and stop one byte past the limit: that tells an oversized file whatever size
    // the file system reports, and a small file never costs a large allocation.
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kPiece = 64 * 1024;
    while (bytes.size() <= maxBytes) {
        const std::size_t had = bytes.size();
        // Example: with a limit of 100000, after 65536 bytes the next request is 34465, reaching
        // one past the limit, so a file that fills it leaves the loop and is refused.
        const std::size_t want = std::min(kPiece, maxBytes + 1 - had);
        bytes.resize(had + want);
        const Outcome<std::size_t, std::string> got = file.read(bytes.data() + had, want);
        if (!got) {
            return got.refusal();
        }
        bytes.resize(had + *got);
        if (*got == 0) {
            return bytes;
        }
    }
    return tooLargeText(maxBytes);
}

} // namespace

std::optional<FoundSoundFile> readSoundFile(std::string_view name, const PinnedFolders& folders,
                                            std::size_t maxBytes) {
    if (!isSoundFileName(name)) {
        return std::nullopt;
    }
    for (const std::filesystem::path& place : folders.places()) {
        SoundFileOpening opening = openSoundFile(folders, place, name);
        if (std::holds_alternative<NoSoundFileThere>(opening)) {
            continue;
        }
        if (const std::string* refusal = std::get_if<std::string>(&opening)) {
            return FoundSoundFile{place, *refusal};
        }
        OpenedSoundFile& file = std::get<OpenedSoundFile>(opening);
        // A reported size over the limit is refused before any read; a size of 0, or one too
        // small, is caught by readAll instead.
        if (file.reportedSize() > maxBytes) {
            return FoundSoundFile{place, tooLargeText(maxBytes)};
        }
        return FoundSoundFile{place, readAll(file, maxBytes)};
    }
    return std::nullopt;
}

} // namespace lember
