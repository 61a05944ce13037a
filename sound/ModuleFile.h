#pragma once

// The checks a sound module's file passes before the loader may map it. The loader maps a shared
// object's segments straight from its file: a file cut short then ends inside a mapped segment,
// and the first touch of the missing pages kills the process with SIGBUS; a FIFO or a device under
// the module's name blocks the loader, which holds its lock while it waits, so every other thread
// that loads a library (the window's, for an image plugin) waits with it.

#include "sound/Outcome.h"

#include <optional>
#include <string>

namespace lember {

// A module file opened without waiting and checked: a regular file whose ELF header, program
// headers and segments lie whole inside it. Owns the descriptor.
class ModuleFile {
public:
    // Opens and checks `path`; reason() says why it cannot be loaded when it cannot.
    explicit ModuleFile(const std::string& path);
    ~ModuleFile();
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;

    // Empty when the file passed every check.
    const std::optional<std::string>& reason() const { return reason_; }
    // The name under which the loader opens this very file again, not whatever lies at the path
    // by then: its descriptor in /proc when there is one, else the path itself.
    const std::string& loadName() const { return loadName_; }
    // Leaves the descriptor open for the rest of the process, once the module is loaded under
    // loadName(): the loader knows a loaded module by that name, and another module opened under
    // the same descriptor's number would be taken for it.
    void keepOpen() { descriptor_ = -1; }

private:
    std::optional<std::string> check(const std::string& path);

    int descriptor_ = -1;
    std::optional<std::string> reason_;
    std::string loadName_;
};

// Loads the module at `modulePath` (checked first when it is a path, found among the system's
// libraries when it is a bare name) and finds its entry point `entry`, or says why it cannot. The
// module is never unloaded: what it makes may outlive the caller. Loading the same module again
// gives the same copy.
Outcome<void*, std::string> loadModuleEntry(const std::string& modulePath, const char* entry);

} // namespace lember
