// Checks a recording of a program's output against the sounds the program should have played, as
// a listener would hear them; see usage() below. Says what it heard, one line for each sound, and
// why a sound fell short.

#include "sound/AlertSound.h"
#include "tests/support/listening/HeardSound.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lember::test;

// The recording is read at this rate and channel count, and every file is resampled to it, so the
// correlations compare frame with frame.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// How far a sound that follows a synchronous one may start from the end of that one.
constexpr double kFollowToleranceSeconds = 0.030;
// With --more-follows, how far past its file's end the last sound is still measured: more than
// the length tolerance, so that a sound drawn out is still told, and less than the pause before
// whatever the program plays next.
constexpr double kLastReachSeconds = 0.25;

// Written to stderr; main returns 2 after it.
void usage() {
    std::fputs(
        "Usage: lember_recording_check [--follows-at-end] [--more-follows] RECORDING SOUND...\n"
        "       lember_recording_check --identify RECORDING SOUND...\n"
        "RECORDING is raw signed 16-bit little-endian stereo at 44.1 kHz; a SOUND is a 16-bit\n"
        "wave file, or \"alert\" for the program's built-in alert. Checks that the recording\n"
        "holds every SOUND in turn, each whole: a correlation of at least 0.99 with its file,\n"
        "sounding as long within 20 ms, and no silence inside longer than 5 ms where the file\n"
        "can be heard. With --follows-at-end each SOUND after the first must also start where\n"
        "the one before it ends, within 30 ms. With --more-follows other sounds may follow\n"
        "the last SOUND after a pause: it is measured only up to 0.25 s past its file's end.\n"
        "With --identify it names the SOUND the recording's first sound is, and checks\n"
        "nothing.\n",
        stderr);
}

// `name` is the argument as given: the report shortens it with baseName, and identify prints it
// whole.
struct Expected {
    std::string name;
    Frames frames;
};

// A file's name without its folder, for the report.
std::string baseName(const std::string& path) {
    // Both separators are looked for, so "a/b\c.wav" gives "c.wav".
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The alert is synthesised directly at the recording's format; a file is read, then resampled.
// When reading fails the reader's error is printed and main exits with 2.
std::optional<Expected> load(const std::string& name) {
    if (name == "alert") {
        return Expected{name, {kRate, kChannels, lember::synthesiseAlert({kRate, kChannels})}};
    }
    std::string error;
    const std::optional<PcmWave> wave = readPcmWave(name, error);
    if (!wave) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return std::nullopt;
    }
    return Expected{name, resampled(fromPcm(*wave), kRate, kChannels)};
}

// Every sound is searched for from frame 0, and the one with the highest correlation is named on
// stdout. On a tie the earlier sound wins, because the comparison is strict. Returns 1 when no
// sound is found at all.
int identify(const Frames& recording, const std::vector<Expected>& sounds) {
    const Expected* best = nullptr;
    double bestCorrelation = -2;
    for (const Expected& sound : sounds) {
        const HeardSound heard = findSound(recording, sound.frames, 0);
        if (heard.found && heard.correlation > bestCorrelation) {
            bestCorrelation = heard.correlation;
            best = &sound;
        }
    }
    if (best == nullptr) {
        std::fputs("the recording holds no sound\n", stderr);
        return 1;
    }
    std::printf("%s\n", best->name.c_str());
    return 0;
}

struct CheckOptions {
    bool followsAtEnd = false;
    bool moreFollows = false;
};

int check(const Frames& recording, const std::vector<Expected>& sounds, CheckOptions options) {
    std::vector<Frames> expected;
    expected.reserve(sounds.size());
    for (const Expected& sound : sounds) {
        expected.push_back(sound.frames);
    }
    const std::vector<HeardSound> heard = hearInTurn(
        recording, expected, options.moreFollows ? std::optional(kLastReachSeconds) : std::nullopt);
    bool whole = true;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::string name = baseName(sounds[i].name);
        // This also covers the sounds after a missing one, which hearInTurn leaves out of `heard`.
        if (i >= heard.size() || !heard[i].found) {
            std::printf("FAIL %s: it is not in the recording\n", name.c_str());
            whole = false;
            continue;
        }
        const HeardSound& sound = heard[i];
        std::printf("%s at %.3f s: correlation %.4f, sounding %.3f s (its file %.3f s), longest "
                    "silence where its file can be heard %.1f ms",
                    name.c_str(), recording.seconds(sound.startFrame), sound.correlation,
                    sound.soundingSeconds, sound.fileSoundingSeconds,
                    1000 * sound.longestDropoutSeconds);
        // The default limits are the ones usage() states: 0.99, 20 ms and 5 ms.
        std::vector<std::string> faults = shortcomings(sound, HearingLimits{});
        if (i > 0 && heard[i - 1].found) {
            // The start-to-start distance is compared with the previous file's length. For
            // example, a 440 ms sound followed by one starting 455 ms after it is 15 ms off,
            // within the 30 ms tolerance.
            const double after = recording.seconds(sound.startFrame - heard[i - 1].startFrame);
            const double previousLength = expected[i - 1].seconds(expected[i - 1].count());
            std::printf(", %.1f ms after the start of the one before it (which lasts %.1f ms)",
                        1000 * after, 1000 * previousLength);
            if (options.followsAtEnd &&
                std::abs(after - previousLength) > kFollowToleranceSeconds) {
                faults.push_back("it does not start where the one before it ends");
            }
        }
        std::printf("\n");
        for (const std::string& fault : faults) {
            std::printf("FAIL %s: %s\n", name.c_str(), fault.c_str());
            whole = false;
        }
    }
    // Exits 1 when any sound is missing or has a fault; main uses 2 for usage and input errors.
    return whole ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CheckOptions options;
    bool identifying = false;
    // Options are taken only before the first positional argument, and any unknown "--" argument
    // ends the run with the usage text.
    while (!arguments.empty() && arguments.front().rfind("--", 0) == 0) {
        const std::string& option = arguments.front();
        if (option == "--follows-at-end") {
            options.followsAtEnd = true;
        } else if (option == "--more-follows") {
            options.moreFollows = true;
        } else if (option == "--identify") {
            identifying = true;
        } else {
            usage();
            return 2;
        }
        arguments.erase(arguments.begin());
    }
    // A recording and at least one sound are needed, and --identify cannot be combined with the
    // checking options.
    if (arguments.size() < 2 || (identifying && (options.followsAtEnd || options.moreFollows))) {
        usage();
        return 2;
    }
    std::string error;
    const Frames recording = readRawRecording(arguments[0], kRate, kChannels, error);
    // Only a recording that cannot be opened sets `error`; an empty one goes on to be checked.
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::vector<Expected> sounds;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::optional<Expected> sound = load(arguments[i]);
        if (!sound) {
            return 2;
        }
        sounds.push_back(std::move(*sound));
    }
    return identifying ? identify(recording, sounds) : check(recording, sounds, options);
}
