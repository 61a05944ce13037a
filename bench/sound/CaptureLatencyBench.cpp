// How soon a press of "record" captures: from the press (the take recorder's start) to the first
// captured frame reaching the take, on SDL's microphone. Runs on whatever capture SDL opens
// (SDL_AUDIODRIVER chooses); tools/bench.sh runs it on a PulseAudio server of its own, whose
// default input is a null sink's monitor, and on SDL's disk driver.

#include "sound/SdlInputDevice.h"
#include "sound/TakeRecorder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>

namespace lember {
namespace {

void pressToFirstFrame(benchmark::State& state) {
    TakeRecorder recorder(std::make_unique<SdlInputDevice>());
    double openSeconds = 0;
    for (auto _ : state) {
        if (const Failure failure = recorder.start()) {
            state.SkipWithError(failure->c_str());
            return;
        }
        openSeconds +=
            std::chrono::duration<double>(TakeRecorder::Clock::now() - *recorder.pressedAt())
                .count();
        const auto deadline = TakeRecorder::Clock::now() + std::chrono::seconds(2);
        while (!recorder.firstFrameAt() && TakeRecorder::Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto firstFrame = recorder.firstFrameAt();
        recorder.stop();
        if (!firstFrame) {
            state.SkipWithError("no frame came within 2 s of the press");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(*firstFrame - *recorder.pressedAt()).count());
    }
    state.SetLabel(recorder.format().microphone + ", " +
                   std::to_string(recorder.format().sampleRate) + " Hz");
    // The part of the wait spent in the device's open, before SDL's thread runs.
    state.counters["open_ms"] = openSeconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(pressToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace lember
