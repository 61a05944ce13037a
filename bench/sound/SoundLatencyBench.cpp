// How quickly a request is heard: the cost of opening the device, of loading a letter's sound,
// of the asynchronous call itself, and the time from a request to the first of its samples being
// handed to the device, which includes the loading on the player's own thread. The device's own
// buffer adds its length on top; it is reported as buffer_ms. Runs on whatever device SDL opens
// (SDL_AUDIODRIVER chooses; "dummy" when none).

#include "sound/ClipConversion.h"
#include "sound/SdlOutputDevice.h"
#include "sound/SdlSoundPlayer.h"
#include "sound/SoundLookup.h"
#include "sound/WaveFile.h"
#include "tests/support/wave/WaveFixtures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace lember {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLetterSound = "1z1.wav";
constexpr const char* kOtherLetterSound = "1z2.wav";

SoundFolders programFolders() {
    return SoundFolders{{".", LEMBER_BUILD_SOUND_DIR}};
}

// Making the player returns before the device is open; the device is ready when Device()
// returns. Closing is timed apart, since it happens only when the program ends.
void createPlayer(benchmark::State& state) {
    double readySeconds = 0;
    double closeSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto player = std::make_unique<SdlSoundPlayer>(programFolders());
        const Clock::time_point made = Clock::now();
        state.SetLabel(player->device().driver);
        const Clock::time_point ready = Clock::now();
        player.reset();
        const Clock::time_point closed = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(made - start).count());
        readySeconds += std::chrono::duration<double>(ready - start).count();
        closeSeconds += std::chrono::duration<double>(closed - ready).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ready_ms"] = readySeconds * 1e3 / iterations;
    state.counters["close_ms"] = closeSeconds * 1e3 / iterations;
}
BENCHMARK(createPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void loadLetterSound(benchmark::State& state) {
    const PinnedFolders folders(programFolders());
    for (auto _ : state) {
        const auto file = readSoundFile(kLetterSound, folders, kMaxWaveFileBytes);
        if (!file || !file->bytes) {
            state.SkipWithError("1z1.wav is not in the working directory or the sound folder");
            return;
        }
        const WaveReading clip = parseWave(*file->bytes);
        auto samples = clip ? convertClip(*clip, {44100, 2}) : std::nullopt;
        if (!samples) {
            state.SkipWithError("1z1.wav does not load");
            return;
        }
        benchmark::DoNotOptimize(samples->data());
    }
}
BENCHMARK(loadLetterSound)->Unit(benchmark::kMicrosecond);

// The largest file the reader takes that needs resampling: 20 seconds of 16-bit stereo at 48 kHz,
// 3.7 MiB, read and converted as the player's thread does for a synchronous request. Its time
// against the player's bound on waiting for a file (kFileWait) shows that no file within the
// limits is replaced by the alert on a working machine.
void loadLargestFile(benchmark::State& state) {
    fixtures::WaveLayout layout;
    layout.channels = 2;
    layout.sampleRate = 48000;
    const fixtures::Bytes frame = [] {
        fixtures::Bytes both = fixtures::encodeSample(0.5, fixtures::kPcm, 16);
        const fixtures::Bytes right = fixtures::encodeSample(-0.25, fixtures::kPcm, 16);
        both.insert(both.end(), right.begin(), right.end());
        return both;
    }();
    for (int f = 0; f < 20 * 48000; ++f) {
        layout.data.insert(layout.data.end(), frame.begin(), frame.end());
    }
    const fixtures::Bytes bytes = fixtures::waveFile(layout);
    for (auto _ : state) {
        const WaveReading clip = parseWave(bytes);
        auto samples = clip ? convertClip(*clip, {44100, 2}) : std::nullopt;
        if (!samples) {
            state.SkipWithError("the largest file does not load");
            return;
        }
        benchmark::DoNotOptimize(samples->data());
    }
    state.counters["bound_ms"] = static_cast<double>(ClipPlayer::kFileWait.count());
    state.counters["file_mib"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(loadLargestFile)->Unit(benchmark::kMillisecond);

// Each iteration is one asynchronous request, timed from the call to the moment the audio
// callback hands the clip's first samples to the device.
void requestToFirstSample(benchmark::State& state) {
    SdlSoundPlayer player(programFolders());
    const SdlSoundPlayer::Output device = player.device();
    if (device.sampleRate == 0) {
        state.SkipWithError("no audio device, not even the silent one");
        return;
    }
    std::vector<double> calls;
    std::vector<double> latencies;
    for (auto _ : state) {
        const std::uint64_t before = player.playbackProgress().clipsStarted;
        const Clock::time_point request = Clock::now();
        player.play(kLetterSound, PlayMode::Asynchronous);
        calls.push_back(std::chrono::duration<double>(Clock::now() - request).count());
        SdlSoundPlayer::Progress progress = player.playbackProgress();
        while (progress.clipsStarted == before) {
            std::this_thread::yield();
            progress = player.playbackProgress();
        }
        const double latency = std::chrono::duration<double>(progress.lastStart - request).count();
        state.SetIterationTime(latency);
        latencies.push_back(latency);
        // Let the clip sound for a while, as a learner would, before the next request.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    state.SetLabel(device.driver);
    const auto percentile = [](std::vector<double>& seconds, double p) {
        std::sort(seconds.begin(), seconds.end());
        return seconds[static_cast<std::size_t>(p * static_cast<double>(seconds.size() - 1))];
    };
    state.counters["call_p50_us"] = 1e6 * percentile(calls, 0.5);
    state.counters["call_max_us"] = 1e6 * percentile(calls, 1.0);
    state.counters["p50_ms"] = 1e3 * percentile(latencies, 0.5);
    state.counters["p95_ms"] = 1e3 * percentile(latencies, 0.95);
    state.counters["max_ms"] = 1e3 * percentile(latencies, 1.0);
    state.counters["buffer_ms"] = 1e3 * device.bufferFrames / device.sampleRate;
    state.counters["buffer_frames"] = device.bufferFrames;
    state.counters["rate_hz"] = device.sampleRate;
}
BENCHMARK(requestToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A request once the player has closed its idle device, timed from the call to its first samples at
// the reopened device: with the argument's milliseconds between the word that a sound is expected
// (the learner's press, whose release asks for the sound) and the request, or none (0).
void requestAfterIdleToFirstSample(benchmark::State& state) {
    constexpr auto kIdle = std::chrono::milliseconds(50);
    const auto lead = std::chrono::milliseconds(state.range(0));
    ClipPlayer player(std::make_unique<SdlOutputDevice>(), programFolders(), {}, kIdle);
    if (player.device().sampleRate == 0) {
        state.SkipWithError("no audio device, not even the silent one");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        std::this_thread::sleep_for(4 * kIdle); // the device has closed meanwhile
        const std::uint64_t before = player.playbackProgress().clipsStarted;
        if (lead.count() > 0) {
            player.expectSound();
            std::this_thread::sleep_for(lead);
        }
        const Clock::time_point request = Clock::now();
        player.play(kLetterSound, PlayMode::Asynchronous);
        SdlSoundPlayer::Progress progress = player.playbackProgress();
        while (progress.clipsStarted == before) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            progress = player.playbackProgress();
        }
        const double latency = std::chrono::duration<double>(progress.lastStart - request).count();
        state.SetIterationTime(latency);
        latencies.push_back(latency);
    }
    state.SetLabel(player.device().driver);
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_ms"] = 1e3 * latencies[latencies.size() / 2];
    state.counters["max_ms"] = 1e3 * latencies.back();
}
BENCHMARK(requestAfterIdleToFirstSample)
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The advance timer's tick asks for two letters back to back, and only the second should sound.
// Each iteration times both calls together; overtaken_heard is the share of iterations in which
// the first clip still reached the device.
void backToBackRequests(benchmark::State& state) {
    SdlSoundPlayer player(programFolders());
    if (player.device().sampleRate == 0) {
        state.SkipWithError("no audio device, not even the silent one");
        return;
    }
    double overtakenHeard = 0;
    for (auto _ : state) {
        const std::uint64_t before = player.playbackProgress().clipsStarted;
        const Clock::time_point request = Clock::now();
        player.play(kLetterSound, PlayMode::Asynchronous);
        player.play(kOtherLetterSound, PlayMode::Asynchronous);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - request).count());
        while (player.playbackProgress().clipsStarted == before) {
            std::this_thread::yield();
        }
        // Long enough for the second clip to have begun as well, had the first begun before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        overtakenHeard += player.playbackProgress().clipsStarted - before > 1 ? 1 : 0;
    }
    state.SetLabel(player.device().driver);
    state.counters["overtaken_heard"] = overtakenHeard / static_cast<double>(state.iterations());
}
BENCHMARK(backToBackRequests)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
} // namespace lember

BENCHMARK_MAIN();
