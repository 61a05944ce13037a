#include "sound/ClipConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace lember {

namespace {

// The filter reaches this many zero crossings of its sinc either side of an output frame.
constexpr int kZeroCrossings = 16;
// The filter's shape is tabulated at this many points per zero crossing and interpolated between
// them; far finer than the error a 16-bit source carries.
constexpr int kTableSteps = 512;
// The cut-off as a share of the lower Nyquist frequency: the filter's transition band ends at it.
constexpr double kRolloff = 0.95;
// The Kaiser window's shape: its side lobes lie about 80 dB down.
constexpr double kKaiserBeta = 8.0;
constexpr std::size_t kMaxSourceChannels = 2;

// The modified Bessel function of the first kind, order zero, by its power series.
double besselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    const double quarterSquare = x * x / 4.0;
    for (int k = 1; term > sum * 1e-12; ++k) {
        term *= quarterSquare / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// The Kaiser-windowed sinc from 0 to kZeroCrossings, and a zero past its end for interpolation.
const std::vector<float>& filterTable() {
    static const std::vector<float> table = [] {
        std::vector<float> values(static_cast<std::size_t>(kZeroCrossings * kTableSteps) + 2, 0.0f);
        const double windowScale = besselI0(kKaiserBeta);
        for (int i = 0; i <= kZeroCrossings * kTableSteps; ++i) {
            const double x = static_cast<double>(i) / kTableSteps;
            const double r = x / kZeroCrossings;
            const double window =
                besselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / windowScale;
            const double sinc =
                i == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            values[static_cast<std::size_t>(i)] = static_cast<float>(sinc * window);
        }
        return values;
    }();
    return table;
}

// The filter at `x` zero crossings from its centre.
double filterAt(const std::vector<float>& table, double x) {
    const double position = std::abs(x) * kTableSteps;
    const auto index = static_cast<std::size_t>(position);
    if (index >= static_cast<std::size_t>(kZeroCrossings * kTableSteps)) {
        return 0.0;
    }
    const double fraction = position - static_cast<double>(index);
    return table[index] + fraction * (table[index + 1] - table[index]);
}

// The filter's weights for every output frame: output frame j lies at source position
// j * sourceRate / outputRate, whose fraction repeats every outputRate / gcd frames, so the
// weights are worked out once for each of those phases, normalised to sum to one (a constant then
// comes out exactly as it went in). Common rates have a few hundred phases at most; a pair of
// rates with more gets its weights worked out frame by frame instead.
class Filter {
public:
    Filter(int sourceRate, int outputRate)
        : sourceRate_(static_cast<std::uint64_t>(sourceRate)),
          outputRate_(static_cast<std::uint64_t>(outputRate)),
          // The cut-off in cycles per source frame, doubled: 1 is the source's own Nyquist.
          cutoff_(std::min(1.0, static_cast<double>(outputRate) / sourceRate) * kRolloff),
          reach_(static_cast<std::int64_t>(std::ceil(kZeroCrossings / cutoff_))),
          taps_(static_cast<std::size_t>(2 * reach_ + 1)) {
        const std::uint64_t divisor = std::gcd(sourceRate_, outputRate_);
        phaseStep_ = divisor;
        const std::uint64_t phases = outputRate_ / divisor;
        if (phases <= kMaxPhases) {
            weights_.resize(static_cast<std::size_t>(phases) * taps_);
            for (std::uint64_t p = 0; p < phases; ++p) {
                weigh(p * divisor, &weights_[static_cast<std::size_t>(p) * taps_]);
            }
        }
    }

    // Output frame j takes source frames whole(j) - reach to whole(j) + reach with these weights.
    std::int64_t whole(std::size_t j) const {
        return static_cast<std::int64_t>(j * sourceRate_ / outputRate_);
    }
    const float* weights(std::size_t j, std::vector<float>& scratch) const {
        const std::uint64_t remainder = j * sourceRate_ % outputRate_;
        if (!weights_.empty()) {
            return &weights_[static_cast<std::size_t>(remainder / phaseStep_) * taps_];
        }
        scratch.resize(taps_);
        weigh(remainder, scratch.data());
        return scratch.data();
    }
    std::int64_t reach() const { return reach_; }
    std::size_t taps() const { return taps_; }

private:
    static constexpr std::uint64_t kMaxPhases = 4096;

    // The weights for a source position `remainder / outputRate` past a whole frame.
    void weigh(std::uint64_t remainder, float* into) const {
        const std::vector<float>& table = filterTable();
        const double fraction = static_cast<double>(remainder) / static_cast<double>(outputRate_);
        double sum = 0.0;
        for (std::size_t t = 0; t < taps_; ++t) {
            const double distance =
                fraction - static_cast<double>(static_cast<std::int64_t>(t) - reach_);
            const double weight = filterAt(table, distance * cutoff_);
            into[t] = static_cast<float>(weight);
            sum += weight;
        }
        for (std::size_t t = 0; t < taps_; ++t) {
            into[t] = static_cast<float>(into[t] / sum);
        }
    }

    std::uint64_t sourceRate_;
    std::uint64_t outputRate_;
    double cutoff_;
    std::int64_t reach_;
    std::size_t taps_;
    std::uint64_t phaseStep_ = 1;
    std::vector<float> weights_;
};

// The source's channels, interleaved, at the output rate: `wanted` frames.
template <std::size_t Channels>
void resample(const std::vector<float>& source, std::size_t frames, std::vector<float>& out,
              std::size_t wanted, const Filter& filter) {
    std::vector<float> scratch;
    const auto last = static_cast<std::int64_t>(frames) - 1;
    const std::size_t taps = filter.taps();
    for (std::size_t j = 0; j < wanted; ++j) {
        const float* weights = filter.weights(j, scratch);
        const std::int64_t first = filter.whole(j) - filter.reach();
        std::array<float, Channels> sums{};
        if (first >= 0 && first + static_cast<std::int64_t>(taps) - 1 <= last) {
            const float* from = &source[static_cast<std::size_t>(first) * Channels];
            for (std::size_t t = 0; t < taps; ++t) {
                for (std::size_t c = 0; c < Channels; ++c) {
                    sums[c] += weights[t] * from[t * Channels + c];
                }
            }
        } else {
            // Near either end the clip is held at its first or last frame.
            for (std::size_t t = 0; t < taps; ++t) {
                const auto frame = static_cast<std::size_t>(
                    std::clamp<std::int64_t>(first + static_cast<std::int64_t>(t), 0, last));
                for (std::size_t c = 0; c < Channels; ++c) {
                    sums[c] += weights[t] * source[frame * Channels + c];
                }
            }
        }
        std::copy(sums.begin(), sums.end(), &out[j * Channels]);
    }
}

std::vector<float> resample(const std::vector<float>& source, std::size_t channels,
                            std::size_t frames, std::size_t wanted, int sourceRate,
                            int outputRate) {
    std::vector<float> out(wanted * channels, 0.0f);
    if (sourceRate == outputRate) {
        std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(out.size()),
                  out.begin());
        return out;
    }
    const Filter filter(sourceRate, outputRate);
    if (channels == 1) {
        resample<1>(source, frames, out, wanted, filter);
    } else {
        resample<2>(source, frames, out, wanted, filter);
    }
    return out;
}

} // namespace

std::size_t convertedFrames(std::size_t frames, int sourceRate, int outputRate) {
    const auto scaled = static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(outputRate);
    const auto rate = static_cast<std::uint64_t>(sourceRate);
    return static_cast<std::size_t>((scaled + rate - 1) / rate);
}

std::optional<std::vector<float>> convertClip(const WaveClip& clip, OutputFormat output) {
    if (clip.channels < 1 || static_cast<std::size_t>(clip.channels) > kMaxSourceChannels ||
        clip.sampleRate < 1 || output.channels < 1 || output.sampleRate < 1 ||
        clip.samples.empty() ||
        clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0) {
        return std::nullopt;
    }
    const std::size_t maxFrames =
        static_cast<std::size_t>(kMaxClipSeconds) * static_cast<std::size_t>(output.sampleRate);
    const std::size_t wanted = convertedFrames(clip.frames(), clip.sampleRate, output.sampleRate);
    if (wanted > maxFrames) {
        return std::nullopt;
    }
    if (clip.sampleRate == output.sampleRate && clip.channels == output.channels) {
        return clip.samples;
    }

    const auto sourceChannels = static_cast<std::size_t>(clip.channels);
    const auto outputChannels = static_cast<std::size_t>(output.channels);
    const std::vector<float> resampled = resample(clip.samples, sourceChannels, clip.frames(),
                                                  wanted, clip.sampleRate, output.sampleRate);
    std::vector<float> out(wanted * outputChannels, 0.0f);
    for (std::size_t j = 0; j < wanted; ++j) {
        const float* from = &resampled[j * sourceChannels];
        float* to = &out[j * outputChannels];
        if (sourceChannels == outputChannels) {
            std::copy(from, from + sourceChannels, to);
        } else if (sourceChannels == 1) {
            std::fill(to, to + outputChannels, from[0]);
        } else if (outputChannels == 1) {
            to[0] = (from[0] + from[1]) / 2.0f;
        } else {
            std::copy(from, from + std::min(sourceChannels, outputChannels), to);
        }
    }
    // The filter rings past a steep edge, up to a tenth or so above full scale on a full-scale
    // square wave: beyond anything the source held, and clipped by the device anyway. Those peaks
    // are brought back to full scale here.
    for (float& sample : out) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    return out;
}

} // namespace lember
