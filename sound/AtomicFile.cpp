/*
 * Writes a file by creating a fresh temporary beside it, writing and flushing every byte, and only
 * then renaming it over the target. On any failure the temporary is removed and a Russian sentence
 * naming the file, its folder and the reason is returned. The Windows and POSIX branches each
 * supply a create-exclusive write with flush and a replace; both report errno values, so reasonFor
 * words the faults of both in the same way. readFileWhole reads in 64 KiB pieces and gives up once
 * the size passes a limit.
 */
#include "sound/AtomicFile.h"

#include "sound/PathText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lember {

namespace {

// Common errno values get their own phrase; any other falls back to the system's generic message.
std::string reasonFor(int error) {
    switch (error) {
    case ENOSPC:
        return "на диске не осталось места";
    case EFBIG:
        return "файл больше, чем разрешает система";
    case EACCES:
    case EPERM:
        return "нет права на запись";
    case EROFS:
        return "диск только для чтения";
    case ENOENT:
        return "нет такой папки";
    default:
        return std::generic_category().message(error);
    }
}

// "card01.jpg" becomes ".card01.jpg.<random number>.partial" in the same folder, since a rename
// cannot move a file across file systems.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
    std::random_device random;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "." + a string.
    std::string name(".");
    name += pathText(file.filename());
    name += '.';
    name += std::to_string(random());
    name += ".partial";
    return file.parent_path() / pathFromText(name);
}

#ifdef _WIN32
// Any Win32 error not listed becomes EIO.
int errnoFor(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    default:
        return EIO;
    }
}

// 0 on success, else an errno value.
int writeAndFlush(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    // CREATE_NEW fails if the temporary already exists, so a name collision becomes an error
    // rather than an overwrite.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return errnoFor(GetLastError());
    }
    int error = 0;
    std::size_t at = 0;
    while (error == 0 && at < bytes.size()) {
        DWORD written = 0;
        // At most 1 MiB per call keeps the length within a DWORD; a call that writes nothing ends
        // the loop with an error.
        const auto part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1 << 20));
        if (!WriteFile(handle, bytes.data() + at, part, &written, nullptr) || written == 0) {
            error = errnoFor(GetLastError());
        }
        at += written;
    }
    if (error == 0 && !FlushFileBuffers(handle)) {
        error = errnoFor(GetLastError());
    }
    CloseHandle(handle);
    return error;
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : errnoFor(GetLastError());
}
#else
int writeAndFlush(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    // O_EXCL, like CREATE_NEW, refuses an existing temporary.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return errno;
    }
    int error = 0;
    std::size_t at = 0;
    while (error == 0 && at < bytes.size()) {
        // Short writes are continued from where they stopped, and a call interrupted by a signal
        // is retried.
        const ssize_t written = ::write(descriptor, bytes.data() + at, bytes.size() - at);
        if (written > 0) {
            at += static_cast<std::size_t>(written);
        } else if (written == 0) {
            error = ENOSPC;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    // The data reaches the disk before the rename, so the target is never replaced by a file whose
    // bytes are still unwritten.
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    // A failed close is reported only when nothing failed before it.
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
#endif

} // namespace

std::string fileFailure(const char* verb, const std::filesystem::path& file, int error) {
    return std::string("Не удалось ") + verb + " «" + pathText(file.filename()) + "» в «" +
           pathText(file.parent_path()) + "»: " + reasonFor(error) + ".";
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& file,
                                               std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temporary = temporaryBeside(file);
    int error = writeAndFlush(temporary, bytes);
    if (error == 0) {
        error = replace(temporary, file);
    }
    if (error != 0) {
        // Errors from removing the temporary are ignored, so the returned sentence names the first
        // fault.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return fileFailure("записать", file, error);
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readFileWhole(const std::filesystem::path& file,
                                                       std::size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[64 * 1024];
    // The last read fails on a partial chunk but gcount still holds its bytes, so they are kept;
    // at most maxBytes plus 64 KiB is held before giving up, and an oversized file returns the
    // same nullopt as one that would not open.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > maxBytes) {
            return std::nullopt;
        }
    }
    return bytes;
}

} // namespace lember
