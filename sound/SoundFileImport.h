#pragma once

// Reading one sound file a person brings for one letter: a wave file, which the program reads
// itself, or a file of the kind phones make (FLAC, Ogg, MP3, M4A, AMR …), which only a platform's
// decoder reads. Which format a file is comes from its first bytes, never from its name; which
// decoder reads it, and what a decoded file must be to become a take, is decided here, so that
// every platform's decoder plugs into the same call and refuses the same files.

#include "sound/Outcome.h"
#include "sound/WaveFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lember {

enum class SoundFileFormat {
    Wave,
    Flac,
    OggVorbis,
    OggOpus,
    Ogg, // an Ogg stream of another codec
    Mp3,
    Aac, // a bare ADTS stream
    M4a, // MPEG-4 audio, as phones' voice recorders and messengers write it
    Amr, // the older phones' voice notes
    Aiff,
    WebM,
    Unknown,
};

// The format as a person knows it: "FLAC", "MP3", "Ogg Vorbis" …
std::string_view soundFileFormatName(SoundFileFormat format);

// Which format the bytes hold, from their first bytes.
SoundFileFormat sniffSoundFileFormat(std::span<const std::uint8_t> bytes);

// A compressed file larger than this is far longer than any clip the program plays.
inline constexpr std::size_t kMaxImportBytes = 16 * 1024 * 1024;

// A platform's decoder for formats other than wave. Called on the caller's thread.
class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;
    // Whether the platform reads the format at all.
    virtual bool reads(SoundFileFormat format) const = 0;
    // The whole file decoded, or a sentence (in the window's language) that says why not. Decodes
    // no more than `maxFrames` frames: the caller refuses a file that fills them. A file whose
    // rate or channel count already rules it out comes back with them and no samples.
    virtual Outcome<WaveClip, std::string>
    decode(SoundFileFormat format, std::span<const std::uint8_t> bytes, std::size_t maxFrames) = 0;
};

// The file `fileName` (only named in what is said) as a clip the take processing accepts: of a
// sample rate, channel count and length a wave file may have. Refused with one sentence that names
// the file, and the format when no decoder here reads it.
Outcome<WaveClip, std::string> decodeSoundFile(std::string_view fileName,
                                               std::span<const std::uint8_t> bytes,
                                               SoundDecoder* decoder);

} // namespace lember
