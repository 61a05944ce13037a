#include "sound/AlertSound.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace lember {

namespace {

struct Tone {
    double hertz;
    double seconds;
};

// Two tones a fourth apart, falling, with a short breath between them.
constexpr Tone kTones[] = {{880.0, 0.09}, {0.0, 0.02}, {659.25, 0.12}};
constexpr double kLevel = 0.25;
constexpr double kEdgeSeconds = 0.012;

// Raised-cosine rise and fall at both ends of a tone, so that neither end clicks.
double envelope(double t, double length) {
    const double edge = std::min(kEdgeSeconds, length / 2.0);
    const double fromEdge = std::min(t, length - t);
    if (fromEdge >= edge) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(fromEdge, 0.0) / edge);
}

} // namespace

std::vector<float> synthesiseAlert(OutputFormat output) {
    const int rate = std::max(output.sampleRate, 1);
    const auto channels = static_cast<std::size_t>(std::max(output.channels, 1));
    std::vector<float> samples;
    for (const Tone& tone : kTones) {
        const auto frames = static_cast<std::size_t>(std::lround(tone.seconds * rate));
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double value = tone.hertz > 0.0
                                     ? kLevel * envelope(t, tone.seconds) *
                                           std::sin(2.0 * std::numbers::pi * tone.hertz * t)
                                     : 0.0;
            samples.insert(samples.end(), channels, static_cast<float>(value));
        }
    }
    return samples;
}

} // namespace lember
