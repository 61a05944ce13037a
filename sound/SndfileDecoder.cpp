/*
 * Decodes compressed sound files held in memory through libsndfile, whose functions are found at
 * run time with dlopen and dlsym rather than linked. library() loads each library name once per
 * process under a mutex and caches its four functions. reads() and decode() both go through it, so
 * a missing library makes every listed format unreadable instead of failing at start. decode()
 * wraps the bytes in a MemoryFile, gives libsndfile the callbacks from memoryIo() that read and
 * seek within that span, and pulls float frames in fixed chunks up to the caller's limit.
 */
#include "sound/SndfileDecoder.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <optional>
#include <sndfile.h>

namespace lember {

// The few functions the decoder calls, found in the loaded library. Only the header's types are
// used at build time; the program does not link the library.
struct SndfileDecoder::Library {
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_readf_float) readFrames = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) error = nullptr;
};

namespace {

// The file's bytes as libsndfile's virtual file.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    // The read position in bytes; seek keeps it within 0 to size, so read never starts past the
    // end.
    sf_count_t at = 0;

    // Recovers the MemoryFile from libsndfile's user-data pointer, so it is valid only while the
    // MemoryFile given to openVirtual lives.
    static MemoryFile& of(void* self) { return *static_cast<MemoryFile*>(self); }
    sf_count_t size() const { return static_cast<sf_count_t>(bytes.size()); }
};

// Captureless lambdas convert to the plain function pointers SF_VIRTUAL_IO holds; the per-file
// state travels through the void pointer instead.
SF_VIRTUAL_IO memoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* self) { return MemoryFile::of(self).size(); };
    io.seek = [](sf_count_t offset, int whence, void* self) {
        MemoryFile& file = MemoryFile::of(self);
        sf_count_t from = 0;
        if (whence == SEEK_CUR) {
            from = file.at;
        } else if (whence == SEEK_END) {
            from = file.size();
        }
        // Outside the file is refused, and the position stays.
        if ((offset < 0 && -offset > from) || (offset > 0 && offset > file.size() - from)) {
            return static_cast<sf_count_t>(-1);
        }
        file.at = from + offset;
        return file.at;
    };
    io.read = [](void* into, sf_count_t count, void* self) {
        MemoryFile& file = MemoryFile::of(self);
        // Clamping to what remains makes a read at the end return 0, and a negative count read
        // nothing.
        const sf_count_t taken = std::clamp<sf_count_t>(count, 0, file.size() - file.at);
        std::memcpy(into, file.bytes.data() + file.at, static_cast<std::size_t>(taken));
        file.at += taken;
        return taken;
    };
    // Writes report 0 bytes written; the file is only ever opened for reading.
    io.write = [](const void*, sf_count_t, void*) { return static_cast<sf_count_t>(0); };
    io.tell = [](void* self) { return MemoryFile::of(self).at; };
    return io;
}

// Stores the symbol cast to the member's pointer type; false when the library does not export it.
template <typename Function> bool find(void* library, const char* name, Function& into) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    return into != nullptr;
}

} // namespace

SndfileDecoder::SndfileDecoder(std::string library) : libraryName_(std::move(library)) {}

const SndfileDecoder::Library* SndfileDecoder::library() const {
    // Loaded once for the process, whichever decoder asks first; never unloaded.
    static std::mutex lock;
    static std::map<std::string, std::optional<Library>> loaded;
    const std::lock_guard guard(lock);
    // try_emplace adds an empty entry only for a new name, so a failed load is remembered too and
    // never retried.
    auto [entry, added] = loaded.try_emplace(libraryName_);
    if (added) {
        // RTLD_NOW resolves every symbol at load, so a broken library fails here rather than
        // during a decode.
        void* handle = dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
        Library functions;
        if (handle != nullptr && find(handle, "sf_open_virtual", functions.openVirtual) &&
            find(handle, "sf_readf_float", functions.readFrames) &&
            find(handle, "sf_close", functions.close) &&
            find(handle, "sf_strerror", functions.error)) {
            // Stored only when all four functions were found; otherwise the entry stays empty and
            // library() returns null for this name.
            entry->second = functions;
        }
    }
    // The pointer stays valid because std::map never moves its elements and no entry is ever
    // erased.
    return entry->second ? &*entry->second : nullptr;
}

bool SndfileDecoder::reads(SoundFileFormat format) const {
    switch (format) {
    case SoundFileFormat::Flac:
    case SoundFileFormat::OggVorbis:
    case SoundFileFormat::OggOpus:
    case SoundFileFormat::Mp3:
    case SoundFileFormat::Aiff:
        // These formats are readable only when the library loads; any other format, wave included,
        // is refused by this decoder.
        return library() != nullptr;
    default:
        return false;
    }
}

Outcome<WaveClip, std::string> SndfileDecoder::decode(SoundFileFormat,
                                                      std::span<const std::uint8_t> bytes,
                                                      std::size_t maxFrames) {
    const Library* sndfile = library();
    if (sndfile == nullptr) {
        // The text is the reason the caller places after the file's name in its refusal.
        return std::string("нет библиотеки, которая его читает");
    }
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io = memoryIo();
    SF_INFO info{};
    SNDFILE* stream = sndfile->openVirtual(&io, SFM_READ, &info, &file);
    if (stream == nullptr) {
        // With a null stream, sf_strerror reports the error from the last failed open.
        return "он повреждён или обрезан (" + std::string(sndfile->error(nullptr)) + ")";
    }
    // Rate and channels are recorded even when refused below, so the caller's checks can name
    // them.
    WaveClip clip{info.samplerate, info.channels, {}};
    // A rate or a channel count no take may have is refused on them, before any decoding.
    if (info.channels >= 1 && info.channels <= kMaxWaveChannels &&
        info.samplerate >= kMinWaveSampleRate && info.samplerate <= kMaxWaveSampleRate) {
        constexpr std::size_t kChunkFrames = 4096;
        const auto channels = static_cast<std::size_t>(info.channels);
        std::size_t frames = 0;
        // Example: maxFrames 10000 reads 4096, 4096, then 1808 frames; the buffer grows before
        // each read so libsndfile always has room for wanted frames.
        while (frames < maxFrames) {
            const std::size_t wanted = std::min(kChunkFrames, maxFrames - frames);
            clip.samples.resize((frames + wanted) * channels);
            const sf_count_t got = sndfile->readFrames(
                stream, clip.samples.data() + frames * channels, static_cast<sf_count_t>(wanted));
            // Zero or a negative count ends the loop as the end of the stream; a short read just
            // continues.
            if (got <= 0) {
                break;
            }
            frames += static_cast<std::size_t>(got);
        }
        // Trims the slack from the last chunk, so samples holds exactly frames times channels
        // values.
        clip.samples.resize(frames * channels);
    }
    // Reached on every path after a successful open, including a refused rate or channel count.
    sndfile->close(stream);
    return clip;
}

} // namespace lember
