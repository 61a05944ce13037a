// Start-up benchmark: starts the trainer and a floor program (the least a Qt Widgets window of the
// same shape costs) in turn on a private Xvfb display, several times each, and prints for each
// the median, minimum and maximum time from exec to the first frame of its main window, the time
// until the window is mapped, the peak resident memory and the CPU time up to that frame, and the
// trainer's figures as ratios to the floor's, taken round by round; and for the trainer the time
// from the pointer's first move into its window (made once the frame is seen) until its sound
// device is open, which the program opens only then, and its peak memory at that moment.
//
//   lember_startup_bench [--runs N] [--later-runs N] [--display :N] [--no-sound] [--alsa-null]
//                        [--whole-window] [--also NAME PROGRAM] PROGRAM FLOOR [STYLED_FLOOR]
//
// STYLED_FLOOR is a second floor, timed in the same rounds and given its own ratios: the floor
// with what the program's platform requires of it and the first floor leaves out (for the
// Windows build, its manifest with common controls 6 and visual styles). --also adds another
// build of the program (the Windows build for 32-bit Windows), timed in the same rounds and rated
// against the same floors, its row called NAME.
//
// Without --display it starts its own Xvfb. --no-sound leaves out the move and the sound device's
// timing, which watches for SDL's playback thread: for a program that plays without SDL (the
// Windows build under Wine). --alsa-null makes ALSA's null plugin each start's default sound
// device, so that a machine without a sound card times the opening of a device that exists.
// --whole-window takes as each program's first frame the moment every pixel of its window has been
// drawn, not its first draw: for Win32 programs under Wine, whose menu bar reaches the X window at
// the mapping, before the program's own first paint; the first draw is then shown beside it. One
// start of each program is made first and not counted, so that both meet the same warm file cache.
//
// Then the floor and the trainer are started --later-runs times more (3 unless told), each left
// running for 10 s after its first frame: their peak memory 1 s and 10 s after the frame, with
// the trainer's as ratios to the floor's, and the CPU time each spends idle in between.

#include "bench/startup/FirstFrameTimer.h"
#include "tests/support/VirtualDisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lember::bench {
namespace {

constexpr double kFirstFrameTarget = 1.2;
constexpr double kPeakMemoryTarget = 1.2;
constexpr double kCpuTarget = 1.2;
constexpr double kSoundReadyTargetMs = 250;
constexpr auto kLaunchTimeout = std::chrono::seconds(20);
// Far beyond the target, so that a slow start is measured rather than cut off.
constexpr auto kSoundTimeout = std::chrono::seconds(3);

// The moments after the first frame at which memory is taken again, and how many starts of each
// program the later figures come from (each runs until the last moment).
const std::vector<std::chrono::milliseconds> kLaterMoments{std::chrono::seconds(1),
                                                           std::chrono::seconds(10)};

struct Options {
    int runs = 10;
    int laterRuns = 3;
    bool timeSound = true;
    bool alsaNullDevice = false;
    bool wholeWindow = false;
    std::string display;
    std::string program;
    std::string floor;
    std::string styledFloor; // empty when there is none
    std::string alsoName;
    std::string alsoProgram; // empty when there is none
};

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            options.runs = std::atoi(argv[++i]);
        } else if (argument == "--display" && i + 1 < argc) {
            options.display = argv[++i];
        } else if (argument == "--later-runs" && i + 1 < argc) {
            options.laterRuns = std::atoi(argv[++i]);
        } else if (argument == "--no-sound") {
            options.timeSound = false;
        } else if (argument == "--alsa-null") {
            options.alsaNullDevice = true;
        } else if (argument == "--whole-window") {
            options.wholeWindow = true;
        } else if (argument == "--also" && i + 2 < argc) {
            options.alsoName = argv[++i];
            options.alsoProgram = std::filesystem::absolute(argv[++i]).string();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() < 2 || positional.size() > 3 || options.runs < 1) {
        return std::nullopt;
    }
    // Absolute, since each start runs in a folder of its own.
    options.program = std::filesystem::absolute(positional[0]).string();
    options.floor = std::filesystem::absolute(positional[1]).string();
    if (positional.size() == 3) {
        options.styledFloor = std::filesystem::absolute(positional[2]).string();
    }
    return options;
}

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

struct Figures {
    Spread firstFrame;
    Spread firstDrawn;
    Spread mapped;
    Spread peakRss;
    Spread cpu;
};

Figures figuresOf(const std::vector<LaunchResult>& runs) {
    auto spreadOfField = [&](double LaunchResult::*field) {
        std::vector<double> values;
        values.reserve(runs.size());
        for (const LaunchResult& run : runs) {
            values.push_back(run.*field);
        }
        return spreadOf(values);
    };
    return {spreadOfField(&LaunchResult::firstFrameMs), spreadOfField(&LaunchResult::firstDrawnMs),
            spreadOfField(&LaunchResult::mappedMs), spreadOfField(&LaunchResult::peakRssMiB),
            spreadOfField(&LaunchResult::cpuMs)};
}

void printRow(const char* name, const Figures& f, bool wholeWindow) {
    std::printf("%-8s %8.1f %7.1f %7.1f   ", name, f.firstFrame.median, f.firstFrame.min,
                f.firstFrame.max);
    if (wholeWindow) {
        std::printf("%8.1f   ", f.firstDrawn.median);
    }
    std::printf("%8.1f   %8.1f %7.1f %7.1f   %8.1f\n", f.mapped.median, f.peakRss.median,
                f.peakRss.min, f.peakRss.max, f.cpu.median);
}

const char* verdict(double ratio, double target) {
    return ratio <= target ? "met" : "MISSED";
}

// Each round starts the floors and the trainer back to back, so a round's ratio sees the same
// machine load for both; the median of those ratios is steadier than the ratio of the medians
// when other work comes and goes.
void printRatios(const std::string& programName, const char* floorName,
                 const std::vector<LaunchResult>& program, const std::vector<LaunchResult>& floor) {
    auto pairedRatio = [&](double LaunchResult::*field) {
        std::vector<double> ratios;
        for (std::size_t round = 0; round < floor.size(); ++round) {
            ratios.push_back(program[round].*field / floor[round].*field);
        }
        return spreadOf(ratios);
    };
    const Spread frame = pairedRatio(&LaunchResult::firstFrameMs);
    const Spread memory = pairedRatio(&LaunchResult::peakRssMiB);
    const Spread cpu = pairedRatio(&LaunchResult::cpuMs);
    std::printf("\n%s / %s, median of the rounds' ratios (lowest, highest):\n", programName.c_str(),
                floorName);
    std::printf("  first frame  %.2f x  (%.2f, %.2f)  target %.1f x: %s\n", frame.median, frame.min,
                frame.max, kFirstFrameTarget, verdict(frame.median, kFirstFrameTarget));
    std::printf("  peak memory  %.2f x  (%.2f, %.2f)  target %.1f x: %s\n", memory.median,
                memory.min, memory.max, kPeakMemoryTarget,
                verdict(memory.median, kPeakMemoryTarget));
    std::printf("  CPU time     %.2f x  (%.2f, %.2f)  target %.1f x: %s\n", cpu.median, cpu.min,
                cpu.max, kCpuTarget, verdict(cpu.median, kCpuTarget));
}

// Starts the floor and the trainer in turn, `rounds` times, each kept running until the last of
// kLaterMoments after its first frame, and prints their peak memory at each moment and the CPU
// time they spent between the first and the last, idle, with the trainer's memory as ratios to
// the floor's.
int printLaterFigures(FirstFrameTimer& timer, const Options& options) {
    const int rounds = std::min(options.laterRuns, options.runs);
    if (rounds < 1) {
        return 0;
    }
    const std::vector<std::string> programs{options.floor, options.program};
    std::vector<std::vector<LaunchResult>> results(programs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            LaunchResult result = timer.launch(programs[p], kLaunchTimeout,
                                               std::chrono::milliseconds(0), kLaterMoments);
            if (!result.ok || result.laterPeakRssMiB.size() != kLaterMoments.size()) {
                std::fprintf(stderr, "%s %s\n", programs[p].c_str(), result.failure.c_str());
                return 1;
            }
            results[p].push_back(result);
        }
    }
    const auto seconds = [](std::chrono::milliseconds moment) {
        return static_cast<double>(moment.count()) / 1000.0;
    };
    const double idleSeconds = seconds(kLaterMoments.back()) - seconds(kLaterMoments.front());
    std::printf("\nAfter the first frame, %d starts each, medians: peak resident memory, MiB, and "
                "the CPU time spent idle from %.0f s to %.0f s after it\n\n",
                rounds, seconds(kLaterMoments.front()), seconds(kLaterMoments.back()));
    std::printf("         at frame");
    for (const std::chrono::milliseconds moment : kLaterMoments) {
        std::printf("   at %4.0f s", seconds(moment));
    }
    std::printf("   idle CPU, ms  (share of a core)\n");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> atFrame;
        std::vector<std::vector<double>> later(kLaterMoments.size());
        std::vector<double> idle;
        for (const LaunchResult& run : results[p]) {
            atFrame.push_back(run.peakRssMiB);
            for (std::size_t m = 0; m < kLaterMoments.size(); ++m) {
                later[m].push_back(run.laterPeakRssMiB[m]);
            }
            idle.push_back(run.laterCpuMs.back() - run.laterCpuMs.front());
        }
        std::printf("%-8s %8.1f", p == 0 ? "floor" : "lember", spreadOf(atFrame).median);
        for (const std::vector<double>& values : later) {
            std::printf("   %9.1f", spreadOf(values).median);
        }
        const double idleMs = spreadOf(idle).median;
        std::printf("   %12.1f  (%.2f %%)\n", idleMs, idleMs / (10.0 * idleSeconds));
    }
    std::printf("\nlember / floor, peak memory after the first frame, median of the rounds' ratios "
                "(lowest, highest):\n");
    for (std::size_t m = 0; m < kLaterMoments.size(); ++m) {
        std::vector<double> ratios;
        ratios.reserve(static_cast<std::size_t>(rounds));
        for (int round = 0; round < rounds; ++round) {
            ratios.push_back(results[1][static_cast<std::size_t>(round)].laterPeakRssMiB[m] /
                             results[0][static_cast<std::size_t>(round)].laterPeakRssMiB[m]);
        }
        const Spread ratio = spreadOf(ratios);
        std::printf("  at %4.0f s    %.2f x  (%.2f, %.2f)  target %.1f x: %s\n",
                    seconds(kLaterMoments[m]), ratio.median, ratio.min, ratio.max,
                    kPeakMemoryTarget, verdict(ratio.median, kPeakMemoryTarget));
    }
    return 0;
}

int run(const Options& options) {
    std::unique_ptr<test::VirtualDisplay> ownDisplay;
    std::string displayName = options.display;
    if (displayName.empty()) {
        ownDisplay = std::make_unique<test::VirtualDisplay>();
        displayName = ownDisplay->name();
    }
    FirstFrameTimer timer(displayName, options.alsaNullDevice, options.wholeWindow);

    // The trainer second, and any styled floor and other build after it, each round.
    std::vector<std::string> programs{options.floor, options.program};
    if (!options.styledFloor.empty()) {
        programs.push_back(options.styledFloor);
    }
    const std::size_t styled = options.styledFloor.empty() ? 0 : 2;
    if (!options.alsoProgram.empty()) {
        programs.push_back(options.alsoProgram);
    }
    const std::size_t also = options.alsoProgram.empty() ? 0 : programs.size() - 1;
    std::vector<std::vector<LaunchResult>> results(programs.size());
    for (int round = 0; round <= options.runs; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            // Only the trainer has a sound device to wait for.
            const auto soundTimeout =
                p == 1 && options.timeSound ? kSoundTimeout : std::chrono::milliseconds(0);
            LaunchResult result = timer.launch(programs[p], kLaunchTimeout, soundTimeout);
            if (!result.ok) {
                std::fprintf(stderr, "%s %s\n", programs[p].c_str(), result.failure.c_str());
                return 1;
            }
            if (round > 0) {
                results[p].push_back(result);
            }
        }
    }

    std::printf("Start-up on Xvfb %s, %d starts each after one uncounted start, each with a fresh "
                "empty HOME\n\n",
                displayName.c_str(), options.runs);
    if (options.wholeWindow) {
        std::printf("First frame: the whole window drawn; drawn: its first part drawn.\n\n");
    }
    // In whole-window mode a column for the first draw comes before the mapping's.
    const char* drawnHeading = options.wholeWindow ? "drawn, ms  " : "";
    const char* drawnMedian = options.wholeWindow ? "     median" : "";
    std::printf("         first frame, ms           %smapped, ms  peak resident memory, MiB   "
                "CPU, ms\n",
                drawnHeading);
    std::printf("                                  %s           (both up to the first frame)\n",
                options.wholeWindow ? "           " : "");
    std::printf("         median     min     max%s     median     median     min     max     "
                "median\n",
                drawnMedian);
    printRow("floor", figuresOf(results[0]), options.wholeWindow);
    printRow("lember", figuresOf(results[1]), options.wholeWindow);
    if (also != 0) {
        printRow(options.alsoName.c_str(), figuresOf(results[also]), options.wholeWindow);
    }
    if (styled != 0) {
        printRow("styled", figuresOf(results[styled]), options.wholeWindow);
        std::printf("(styled: the floor with the program's manifest)\n");
    }

    for (const std::size_t p : {std::size_t{1}, also}) {
        if (p == 0) {
            continue;
        }
        const std::string name = p == 1 ? "lember" : options.alsoName;
        printRatios(name, "floor", results[p], results[0]);
        if (styled != 0) {
            printRatios(name, "styled floor", results[p], results[styled]);
        }
    }
    if (printLaterFigures(timer, options) != 0) {
        return 1;
    }

    if (!options.timeSound) {
        return 0;
    }
    // Every start must open its device in time, so the verdict goes by the slowest.
    std::vector<double> soundReady;
    std::vector<double> openMemory;
    for (const LaunchResult& result : results[1]) {
        if (result.soundReadyMs) {
            soundReady.push_back(*result.soundReadyMs);
            openMemory.push_back(result.soundOpenPeakRssMiB);
        }
    }
    std::printf("\nlember's sound device open after the pointer's first move into its window%s:\n",
                options.alsaNullDevice ? " (ALSA's null device)" : "");
    if (soundReady.size() < results[1].size()) {
        std::printf(
            "  in %zu of %zu starts only, the others not within %lld ms: MISSED\n",
            soundReady.size(), results[1].size(),
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(kSoundTimeout).count()));
    }
    if (!soundReady.empty()) {
        const Spread ready = spreadOf(soundReady);
        std::printf("  median %.1f ms (%.1f, %.1f)  target under %.0f ms in every start: %s\n",
                    ready.median, ready.min, ready.max, kSoundReadyTargetMs,
                    verdict(ready.max, kSoundReadyTargetMs));
        std::printf("  peak memory then: median %.1f MiB\n", spreadOf(openMemory).median);
    }
    return 0;
}

} // namespace
} // namespace lember::bench

int main(int argc, char** argv) {
    const std::optional<lember::bench::Options> options = lember::bench::parseOptions(argc, argv);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: %s [--runs N] [--later-runs N] [--display :N] [--no-sound] [--alsa-null] "
            "[--whole-window] [--also NAME PROGRAM] PROGRAM FLOOR [STYLED_FLOOR]\n",
            argv[0]);
        return 2;
    }
    try {
        return lember::bench::run(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
