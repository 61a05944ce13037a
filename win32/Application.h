#pragma once

// Start-up and shutdown on Windows: COM for the picture decoder, common controls, the program's
// fonts, the sound player and both windows, then the message loop until the main window closes.
// The start-up steps run inside one guard that shows what went wrong in the error box; an
// exception in a window's handler is shown by that window's procedure and the loop goes on.

#include <windows.h>

namespace lember::win32 {

class Application {
public:
    explicit Application(HINSTANCE instance) : instance_(instance) {}

    // Returns the process's exit code: 0, also after an error was shown.
    int run(int showCommand);

private:
    HINSTANCE instance_;
};

} // namespace lember::win32
