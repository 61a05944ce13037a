#pragma once

// The decoder for the files phones make on Linux: libsndfile, which reads FLAC, Ogg Vorbis, Ogg
// Opus, MP3 and AIFF. It is loaded the first time a file is to be read, not when the program
// starts; where it is not installed, no format beyond wave is read and the file is refused by its
// format's name.

#include "sound/SoundFileImport.h"

namespace lember {

class SndfileDecoder final : public SoundDecoder {
public:
    // `library` is the name the system's loader finds it by.
    explicit SndfileDecoder(std::string library = "libsndfile.so.1");

    bool reads(SoundFileFormat format) const override;
    Outcome<WaveClip, std::string> decode(SoundFileFormat format,
                                          std::span<const std::uint8_t> bytes,
                                          std::size_t maxFrames) override;

private:
    struct Library;
    // The library's functions, loaded the first time; null when it cannot be loaded.
    const Library* library() const;

    std::string libraryName_;
};

} // namespace lember
