#pragma once

// Times a program's start on an X display from the moment it is started until its top-level
// window is mapped and until the first frame is drawn into that window, without any help from
// the program. The display is watched by the tests' DesktopUser, which puts a Damage watch on each
// new top-level window as soon as it is created; the first damage to a mapped window of the
// program is its first frame. Each start gets a fresh, empty HOME (with the XDG folders inside it)
// as its home and working directory, so nothing cached by an earlier start helps. The peak resident
// memory and the CPU time of all its threads are read from the kernel the moment the first frame
// is seen, so work the program leaves until after that frame does not count. Asked to, the timer
// then moves the pointer into the window, as a learner's first move, and waits for the program's
// sound device: the moment SDL's playback thread (which SDL starts inside the call that opens a
// device, and names "SDLAudioP" and the device's number) appears among the process's threads. The
// program is ended after that. On a machine without a sound card, the timer can give each home an
// ALSA configuration whose default device is ALSA's null plugin: SDL then opens a real ALSA device,
// as it would a card, rather than failing through its drivers. Asked to, the timer takes as the
// first frame the moment every pixel of the window has been drawn rather than its first draw: a
// Win32 program under Wine reaches the X window piece by piece, its menu bar first, as soon as the
// window is mapped and before its own first paint.

#include "tests/support/DesktopUser.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lember::bench {

struct LaunchResult {
    bool ok = false;
    std::string failure; // why Ok is false
    double mappedMs = 0;
    double firstDrawnMs = 0; // the first draw into the mapped window
    double firstFrameMs = 0; // that draw, or with wholeWindow the window drawn whole
    double peakRssMiB = 0;
    double cpuMs = 0; // user and system, all threads
    // From the pointer's first move into the window to the sound device being open, and the peak
    // resident memory then; empty when it did not open in time or was not waited for.
    std::optional<double> soundReadyMs;
    double soundOpenPeakRssMiB = 0;
    // The peak resident memory and the CPU time so far at each of the later moments asked for,
    // counted from the first frame.
    std::vector<double> laterPeakRssMiB;
    std::vector<double> laterCpuMs;
};

class FirstFrameTimer {
public:
    // Connects to the display; throws std::runtime_error when it cannot or the display lacks the
    // Damage extension.
    explicit FirstFrameTimer(const std::string& displayName, bool alsaNullDevice = false,
                             bool wholeWindow = false)
        : display_(displayName), alsaNullDevice_(alsaNullDevice), wholeWindow_(wholeWindow) {}

    // Starts `program` (no arguments) and measures it; gives up after `timeout`. With
    // `soundTimeout` above zero it moves the pointer into the window after the frame and waits that
    // long at most for the sound device.
    // With `laterMoments` (in increasing order) it also keeps the program running until each of
    // them after the first frame and takes its memory and CPU time there.
    LaunchResult launch(const std::string& program, std::chrono::milliseconds timeout,
                        std::chrono::milliseconds soundTimeout = std::chrono::milliseconds(0),
                        const std::vector<std::chrono::milliseconds>& laterMoments = {});

private:
    test::DesktopUser display_;
    bool alsaNullDevice_;
    bool wholeWindow_;
};

} // namespace lember::bench
