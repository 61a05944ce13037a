/*
 * Provides the Windows side of opening and reading sound files. PinnedFolders keeps the working
 * directory's full path, taken once when it is built. openSoundFile joins relative folders to that
 * path, normalises the result and switches long paths to the extended form before calling
 * CreateFileW. The handle is checked to be a disk file and not a directory before OpenedSoundFile
 * takes it over and closes it. Errors meaning nothing is there let the folder search go on, while
 * others become one-line reasons.
 */
#include "sound/SoundFileOpening.h"
#include "sound/WideText.h"

#include <string>
#include <utility>
#include <windows.h>

namespace lember {

namespace {

// Owns a handle until release() hands it on, so each early return in openSoundFile closes it.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

std::string systemError(const char* what, DWORD error) {
    // Sharing and lock conflicts get a fixed sentence instead of the system's text.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return std::string(what) + " now: another program holds it open";
    }
    wchar_t* text = nullptr;
    // FormatMessageW allocates the text itself; it is freed with LocalFree once copied into
    // message.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    LocalFree(text);
    // Trailing line breaks and full stops are dropped so the text can sit inside a longer
    // sentence.
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
        message.pop_back();
    }
    if (message.empty()) {
        // When the system has no text for the code, its number is given instead.
        return std::string(what) + ": Windows error " + std::to_string(error);
    }
    return std::string(what) + ": " + utf8Text(message);
}

// The name does not stand for a file there: nothing under it, no such folder, drive or share.
bool isAbsent(DWORD error) {
    // Any other code, such as access denied, counts as a file that is there but cannot be had, and
    // ends the search.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return true;
    default:
        return false;
    }
}

// The path as Windows's file functions take it: normalised, and in the long-path form when it is
// longer than the usual limit.
std::wstring systemPath(const std::filesystem::path& path) {
    std::wstring text = path.lexically_normal().wstring();
    // Paths shorter than MAX_PATH, and those already in extended form, are used as they are.
    if (text.size() < MAX_PATH || text.starts_with(L"\\\\?\\")) {
        return text;
    }
    if (text.starts_with(L"\\\\")) {
        // Example: a share path starting with two backslashes, such as \\server\share\a.wav,
        // becomes \\?\UNC\server\share\a.wav, with the two leading backslashes dropped.
        return L"\\\\?\\UNC\\" + text.substr(2);
    }
    return L"\\\\?\\" + text;
}

} // namespace

PinnedFolders::PinnedFolders(const SoundFolders& folders) : places_(folders.places) {
    for (const std::filesystem::path& place : places_) {
        if (!place.is_absolute()) {
            // A first buffer of MAX_PATH covers most directories; a longer one is tried once more
            // with the size Windows reports.
            std::wstring path(MAX_PATH, L'\0');
            DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
            if (length >= path.size()) {
                // Too long for the first try: the length returned counts the terminating zero.
                path.resize(length);
                length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
            }
            // On success the length excludes the terminator and is below the buffer size. A result
            // of 0, or one that still does not fit, leaves workingDirectory_ empty.
            if (length > 0 && length < path.size()) {
                path.resize(length);
                workingDirectory_ = path;
            }
            // Only the first relative folder triggers the lookup; the one path serves every
            // relative place.
            break;
        }
    }
}

PinnedFolders::~PinnedFolders() = default;

PinnedFolders::PinnedFolders(PinnedFolders&& other) noexcept
    : places_(std::move(other.places_)), workingDirectory_(std::move(other.workingDirectory_)) {}

PinnedFolders& PinnedFolders::operator=(PinnedFolders&& other) noexcept {
    places_ = std::move(other.places_);
    workingDirectory_ = std::move(other.workingDirectory_);
    return *this;
}

std::string PinnedFolders::describe(const std::filesystem::path& place) const {
    if (place.is_absolute()) {
        return utf8Text(place.wstring());
    }
    const std::string here =
        workingDirectory_.empty() ? "the working directory" : utf8Text(workingDirectory_.wstring());
    if (place == ".") {
        return here;
    }
    return here + "\\" + utf8Text(place.wstring());
}

OpenedSoundFile::~OpenedSoundFile() {
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
    }
}

OpenedSoundFile::OpenedSoundFile(OpenedSoundFile&& other) noexcept
    : file_(std::exchange(other.file_, INVALID_HANDLE_VALUE)), reportedSize_(other.reportedSize_) {}

Outcome<std::size_t, std::string> OpenedSoundFile::read(std::uint8_t* into, std::size_t want) {
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with got 0, which readAll takes as the end.
    if (!ReadFile(file_, into, static_cast<DWORD>(want), &got, nullptr)) {
        return systemError("cannot be read", GetLastError());
    }
    return static_cast<std::size_t>(got);
}

SoundFileOpening openSoundFile(const PinnedFolders& folders, const std::filesystem::path& place,
                               std::string_view name) {
    if (!place.is_absolute() && folders.workingDirectory().empty()) {
        return NoSoundFileThere{}; // a relative folder with no working directory to start from
    }
    const std::filesystem::path folder =
        place.is_absolute() ? place : folders.workingDirectory() / place;
    // Sound names are ASCII, the same in every code page.
    const std::wstring path = systemPath(folder / std::wstring(name.begin(), name.end()));
    // Backup semantics lets a folder under the name be opened, and so told apart from a file that
    // cannot be.
    FileHandle file(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (isAbsent(error)) {
            return NoSoundFileThere{};
        }
        return systemError("cannot be opened", error);
    }
    // A folder, a pipe or a console under a sound's name is not a sound.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return NoSoundFileThere{};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.get(), &information)) {
        return systemError("cannot be examined", GetLastError());
    }
    // Backup semantics lets a folder open as a disk handle, so the directory attribute is what
    // tells it apart.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return NoSoundFileThere{};
    }
    // Example: high part 1 and low part 16 give 4294967312 bytes.
    const std::uint64_t size =
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return OpenedSoundFile(file.release(), size);
}

} // namespace lember
