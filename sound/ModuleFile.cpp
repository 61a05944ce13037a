#include "sound/ModuleFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lember {

namespace {

// Far above any module the program builds; a larger file is not one of them.
constexpr std::uint64_t kMaxModuleBytes = 256ULL * 1024 * 1024;

bool readAt(int descriptor, void* into, std::size_t bytes, std::uint64_t offset) {
    auto* at = static_cast<char*>(into);
    while (bytes > 0) {
        const ssize_t got = pread(descriptor, at, bytes, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        at += got;
        bytes -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Whether `count` items of `size` bytes from `offset` end inside a file of `fileBytes`, without
// overflow.
bool fitsIn(std::uint64_t offset, std::uint64_t count, std::uint64_t size,
            std::uint64_t fileBytes) {
    if (offset > fileBytes || (size != 0 && count > (fileBytes - offset) / size)) {
        return false;
    }
    return true;
}

std::optional<std::string> elfFault(int descriptor, std::uint64_t fileBytes) {
    ElfW(Ehdr) header{};
    if (fileBytes < sizeof header || !readAt(descriptor, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return "is not a shared library";
    }
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_type != ET_DYN ||
        header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) {
        return "is not a shared library for this program";
    }
    if (!fitsIn(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), fileBytes)) {
        return "is cut short: its program headers end past its " + std::to_string(fileBytes) +
               " bytes";
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(descriptor, segments.data(), segments.size() * sizeof(ElfW(Phdr)),
                header.e_phoff)) {
        return "cannot be read";
    }
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_filesz != 0 && !fitsIn(segment.p_offset, 1, segment.p_filesz, fileBytes)) {
            return "is cut short: a segment ends past its " + std::to_string(fileBytes) + " bytes";
        }
    }
    if (header.e_shnum != 0 &&
        !fitsIn(header.e_shoff, header.e_shnum, header.e_shentsize, fileBytes)) {
        return "is cut short: its section headers end past its " + std::to_string(fileBytes) +
               " bytes";
    }
    return std::nullopt;
}

} // namespace

ModuleFile::ModuleFile(const std::string& path) : loadName_(path) {
    reason_ = check(path);
}

ModuleFile::~ModuleFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::optional<std::string> ModuleFile::check(const std::string& path) {
    // Not opened for reading a FIFO's writer or a device's data: O_NONBLOCK returns at once.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) {
        return std::string(std::strerror(errno));
    }
    struct stat status {};
    if (fstat(descriptor_, &status) != 0) {
        return std::string(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return std::string("is not a regular file");
    }
    const auto fileBytes = static_cast<std::uint64_t>(status.st_size);
    if (fileBytes > kMaxModuleBytes) {
        return "is " + std::to_string(fileBytes) + " bytes, more than any sound module";
    }
    if (auto fault = elfFault(descriptor_, fileBytes)) {
        return fault;
    }
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(descriptor_);
    if (access(viaDescriptor.c_str(), R_OK) == 0) {
        loadName_ = viaDescriptor;
    }
    return std::nullopt;
}

Outcome<void*, std::string> loadModuleEntry(const std::string& modulePath, const char* entry) {
    // A bare name is the loader's to find among the system's libraries; a path is checked first,
    // so that a damaged file is refused here rather than met inside the loader.
    std::optional<ModuleFile> file;
    if (modulePath.find('/') != std::string::npos) {
        file.emplace(modulePath);
        if (file->reason()) {
            return *file->reason();
        }
    }
    // Never closed: see the header. RTLD_LOCAL keeps the module's libraries out of the way of
    // anything loaded later.
    void* module =
        dlopen(file ? file->loadName().c_str() : modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        return std::string(error != nullptr ? error : "cannot be loaded");
    }
    if (file) {
        file->keepOpen();
    }
    void* found = dlsym(module, entry);
    if (found == nullptr) {
        return std::string("has no ") + entry;
    }
    return found;
}

} // namespace lember
