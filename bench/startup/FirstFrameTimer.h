#pragma once

// Times a program's start on an X display from the moment it is started until its top-level
// window is mapped and until the first frame is drawn into that window, without any help from
// the program. It watches the root window for new top-level windows, puts an XDamage watch on each
// one as soon as it is created, and takes the first damage to a mapped window of the program as
// its first frame. Each start gets a fresh, empty HOME (with the XDG folders inside it) as its
// home and working directory, so nothing cached by an earlier start helps. The program is ended
// once its first frame is in, and its peak resident memory and CPU time come from the kernel.

#include <chrono>
#include <string>
#include <sys/types.h>

typedef struct _XDisplay Display;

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
    explicit FirstFrameTimer(const std::string& displayName);
    ~FirstFrameTimer();
    FirstFrameTimer(const FirstFrameTimer&) = delete;
    FirstFrameTimer& operator=(const FirstFrameTimer&) = delete;

    // Starts `program` (no arguments) and measures it; gives up after `timeout`.
    LaunchResult launch(const std::string& program, std::chrono::milliseconds timeout);

private:
    std::string displayName_;
    Display* display_ = nullptr;
    int damageEventBase_ = 0;
    unsigned long netWmPid_ = 0; // the _NET_WM_PID atom
};

} // namespace lember::bench
