// What keeping a take costs: trimming, DC removal and levelling of a 3 s recording at 48 kHz
// stereo, the most a microphone gives for one letter.

#include "sound/TakeProcessing.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace lember {
namespace {

WaveClip threeSecondTake() {
    constexpr int kRate = 48000;
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-0.001f, 0.001f);
    WaveClip clip{kRate, 2, {}};
    for (int f = 0; f < 3 * kRate; ++f) {
        const bool speaking = f > kRate && f < 2 * kRate;
        const float value = 0.01f + noise(random) +
                            (speaking ? 0.1f * std::sin(2.0f * 3.14159f * 180.0f * f / kRate) : 0);
        clip.samples.push_back(value);
        clip.samples.push_back(value);
    }
    return clip;
}

void processThreeSecondTake(benchmark::State& state) {
    const WaveClip take = threeSecondTake();
    for (auto _ : state) {
        benchmark::DoNotOptimize(processTake(take));
    }
}
BENCHMARK(processThreeSecondTake)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lember
