#pragma once

// Times a program's start on an X display from the moment it is started until its top-level
// window is mapped and until the first frame is drawn into that window, without any help from
// the program. The display is watched by the tests' DesktopUser, which puts a Damage watch on each
// new top-level window as soon as it is created; the first damage to a mapped window of the
// program is its first frame. Each start gets a fresh, empty HOME (with the XDG folders inside it)
// as its home and working directory, so nothing cached by an earlier start helps. The program is
// ended once its first frame is in, and its peak resident memory and CPU time come from the kernel.

#include "tests/support/DesktopUser.h"

#include <chrono>
#include <string>

namespace lember::bench {

struct LaunchResult {
    bool ok = false;
    std::string failure; // why Ok is false
    double mappedMs = 0;
    double firstFrameMs = 0;
    double peakRssMiB = 0;
    double cpuMs = 0; // user and system, all threads
};

class FirstFrameTimer {
public:
    // Connects to the display; throws std::runtime_error when it cannot or the display lacks the
    // Damage extension.
    explicit FirstFrameTimer(const std::string& displayName) : display_(displayName) {}

    // Starts `program` (no arguments) and measures it; gives up after `timeout`.
    LaunchResult launch(const std::string& program, std::chrono::milliseconds timeout);

private:
    test::DesktopUser display_;
};

} // namespace lember::bench
