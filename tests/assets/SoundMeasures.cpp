/*
 * Turns a PcmWave into short-time power spectra and derives the measures from them: per-frame log
 * mel bands with near-silent ends trimmed, a dynamic-time-warping distance between two such frame
 * sequences, the share of energy inside a frequency band, and an A-weighted level. powerSpectra
 * mixes the channels to mono and scales them to full scale. It then cuts Hann-windowed frames,
 * zero-pads each to a power of two and transforms it with fft. logMelFrames, bandEnergyShare and
 * aWeightedDbfs each call powerSpectra afresh. The MelFrames overload of alignedSpectralDistance
 * lets a caller take each sound's frames once and compare many pairs.
 */
#include "tests/assets/SoundMeasures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>

namespace lember::test {

namespace {

constexpr double kFrameSeconds = 0.025;
constexpr double kHopSeconds = 0.010;
constexpr int kMelBands = 24;
constexpr double kLowestHz = 100;
constexpr double kHighestHz = 8000;
// The floor keeps a band with no energy from reaching hugely negative values that would swamp the
// distance between frames.
constexpr double kFloorDb = -80;
constexpr double kEndSilenceDb = 50;

// In-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>>& values) {
    const std::size_t size = values.size();
    // Bit-reversal reordering: j is i with its bits reversed, advanced by adding one from the top
    // bit down and clearing bits as they carry. The swap happens only when i < j, so each pair is
    // swapped once.
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    // Butterfly passes over blocks of 2, 4, 8 and so on up to the full size. twiddle steps through
    // the powers of e^(-2πi/length) for each block.
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const double angle = -2 * std::numbers::pi / double(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> twiddle(1);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * twiddle;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

// The one-sided power spectrum of every frame, scaled so that a full-scale sine's bins sum to 1.
struct PowerSpectra {
    std::size_t fftSize = 0;
    double binHz = 0;
    std::vector<std::vector<double>> frames;
};

PowerSpectra powerSpectra(const PcmWave& wave) {
    PowerSpectra result;
    // Without channels or a rate there is nothing to divide by, so the result has no frames.
    if (wave.channels <= 0 || wave.sampleRate <= 0) {
        return result;
    }
    const auto channels = std::size_t(wave.channels);
    // Integer division drops a trailing partial sample group. Dividing by 32768 then maps int16
    // into [-1, 1).
    std::vector<double> mono(wave.samples.size() / channels);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += wave.samples[i * channels + c];
        }
        mono[i] = sum / double(channels) / 32768.0;
    }

    const auto frameLength = std::size_t(std::lround(kFrameSeconds * wave.sampleRate));
    const auto hop = std::size_t(std::lround(kHopSeconds * wave.sampleRate));
    result.fftSize = 1;
    // fftSize is the smallest power of two that holds a frame, which the radix-2 fft requires.
    while (result.fftSize < frameLength) {
        result.fftSize <<= 1;
    }
    result.binHz = double(wave.sampleRate) / double(result.fftSize);

    std::vector<double> window(frameLength);
    double windowPower = 0;
    for (std::size_t n = 0; n < frameLength; ++n) {
        // A periodic Hann window: its denominator is frameLength, not frameLength - 1.
        window[n] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(n) / double(frameLength));
        windowPower += window[n] * window[n];
    }
    // By Parseval, a unit sine's windowed frame has a total |X|² of fftSize·windowPower/2, half of
    // it in the positive bins. Multiplying by 4/(fftSize·windowPower) brings those bins to 1.
    const double scale = 4.0 / (double(result.fftSize) * windowPower);

    std::vector<std::complex<double>> buffer(result.fftSize);
    // A frame is taken only while a whole one fits. A sound shorter than 25 ms gives no frames,
    // and callers treat that as empty.
    for (std::size_t start = 0; start + frameLength <= mono.size(); start += hop) {
        // The previous frame's FFT overwrote the buffer in place. Zeroing it keeps the padding
        // past frameLength at zero.
        std::fill(buffer.begin(), buffer.end(), std::complex<double>(0));
        for (std::size_t n = 0; n < frameLength; ++n) {
            buffer[n] = mono[start + n] * window[n];
        }
        fft(buffer);
        // One-sided spectrum: the bins from 0 Hz up to half the sample rate.
        std::vector<double> power(result.fftSize / 2 + 1);
        for (std::size_t k = 0; k < power.size(); ++k) {
            power[k] = std::norm(buffer[k]) * scale;
        }
        result.frames.push_back(std::move(power));
    }
    return result;
}

// The mel scale 2595·log10(1 + f/700); melToHz is its exact inverse.
double hzToMel(double hz) {
    return 2595 * std::log10(1 + hz / 700);
}

double melToHz(double mel) {
    return 700 * (std::pow(10, mel / 2595) - 1);
}

} // namespace

MelFrames logMelFrames(const PcmWave& wave) {
    const PowerSpectra spectra = powerSpectra(wave);
    if (spectra.frames.empty()) {
        return {};
    }
    // Bands are capped at half the sample rate, so this only changes anything for rates below 16
    // kHz.
    const double highest = std::min(kHighestHz, wave.sampleRate / 2.0);
    // The 26 edges are equally spaced in mel. Band b rises from edge b to edge b+1 and falls to
    // edge b+2, so each triangle overlaps half of its neighbours.
    std::vector<double> edges(kMelBands + 2);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const double mel = hzToMel(kLowestHz) +
                           (hzToMel(highest) - hzToMel(kLowestHz)) * double(i) / (kMelBands + 1);
        edges[i] = melToHz(mel);
    }

    std::vector<std::vector<double>> frames;
    std::vector<double> loudness;
    for (const std::vector<double>& power : spectra.frames) {
        std::vector<double> bands(kMelBands);
        for (int band = 0; band < kMelBands; ++band) {
            const double low = edges[std::size_t(band)];
            const double centre = edges[std::size_t(band) + 1];
            const double high = edges[std::size_t(band) + 2];
            double energy = 0;
            for (std::size_t k = 0; k < power.size(); ++k) {
                const double hz = double(k) * spectra.binHz;
                if (hz > low && hz < high) {
                    energy += power[k] * (hz <= centre ? (hz - low) / (centre - low)
                                                       : (high - hz) / (high - centre));
                }
            }
            bands[std::size_t(band)] =
                std::max(kFloorDb, 10 * std::log10(energy + std::numeric_limits<double>::min()));
        }
        double total = 0;
        for (double p : power) {
            total += p;
        }
        // Loudness sums every bin, not just the mel bands, so energy outside 100 Hz–8 kHz still
        // keeps a frame from being trimmed.
        loudness.push_back(10 * std::log10(total + std::numeric_limits<double>::min()));
        frames.push_back(std::move(bands));
    }

    const double loudest = *std::max_element(loudness.begin(), loudness.end());
    std::size_t first = 0;
    std::size_t last = frames.size();
    // With the loudest frame at -10 dB, end frames below -60 dB are dropped. The loudest frame
    // itself is never below the threshold, so at least one frame is kept.
    while (first < last && loudness[first] < loudest - kEndSilenceDb) {
        ++first;
    }
    while (last > first && loudness[last - 1] < loudest - kEndSilenceDb) {
        --last;
    }
    return {frames.begin() + std::ptrdiff_t(first), frames.begin() + std::ptrdiff_t(last)};
}

double alignedSpectralDistance(const PcmWave& first, const PcmWave& second) {
    return alignedSpectralDistance(logMelFrames(first), logMelFrames(second));
}

double alignedSpectralDistance(const MelFrames& a, const MelFrames& b) {
    // Two silent sounds count as the same; silence against any sound counts as infinitely far
    // apart.
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty() ? 0 : std::numeric_limits<double>::infinity();
    }
    // Root-mean-square difference of two frames' bands, in dB. Both frames come from logMelFrames,
    // so both have 24 bands.
    const auto frameDistance = [](const std::vector<double>& x, const std::vector<double>& y) {
        double sum = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            sum += (x[i] - y[i]) * (x[i] - y[i]);
        }
        return std::sqrt(sum / double(x.size()));
    };

    // cost[i][j]: the least summed distance of a path from the first frames to (i, j), with the
    // number of steps it took, so that the mean is taken over the path actually chosen.
    struct Cell {
        double cost = std::numeric_limits<double>::infinity();
        std::size_t steps = 0;
    };
    std::vector<std::vector<Cell>> cells(a.size(), std::vector<Cell>(b.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            // The first cell starts from zero cost and zero steps. Every other cell extends the
            // cheapest of its diagonal, upper and left neighbours. Because the comparison is
            // strict, a tie keeps the first one considered, and the diagonal is considered first.
            Cell best{0, 0};
            if (i > 0 || j > 0) {
                best = Cell{};
                const auto consider = [&](const Cell& from) {
                    if (from.cost < best.cost) {
                        best = from;
                    }
                };
                if (i > 0 && j > 0) {
                    consider(cells[i - 1][j - 1]);
                }
                if (i > 0) {
                    consider(cells[i - 1][j]);
                }
                if (j > 0) {
                    consider(cells[i][j - 1]);
                }
            }
            cells[i][j] = Cell{best.cost + frameDistance(a[i], b[j]), best.steps + 1};
        }
    }
    const Cell& end = cells.back().back();
    // The path is chosen by least total cost, then averaged over its own length. That length lies
    // between the longer sequence's size and the sum of both sizes less one. Two identical
    // sequences give a zero-cost diagonal and so 0.
    return end.cost / double(end.steps);
}

// Sums over every frame and bin of the file. Bins exactly at lowHz or highHz count as inside. With
// no frames or no energy the share is 0, not NaN.
double bandEnergyShare(const PcmWave& wave, double lowHz, double highHz) {
    const PowerSpectra spectra = powerSpectra(wave);
    double inside = 0;
    double total = 0;
    for (const std::vector<double>& power : spectra.frames) {
        for (std::size_t k = 0; k < power.size(); ++k) {
            const double hz = double(k) * spectra.binHz;
            total += power[k];
            if (hz >= lowHz && hz <= highHz) {
                inside += power[k];
            }
        }
    }
    return total > 0 ? inside / total : 0;
}

double aWeightedDbfs(const PcmWave& wave) {
    // The A-weighting curve of IEC 61672, normalised to 0 dB at 1 kHz.
    const auto weight = [](double hz) {
        const double f2 = hz * hz;
        // This is an amplitude gain. Squaring it gives the power gain applied to each bin, and
        // 10^(2/10) is the +2 dB offset expressed as power.
        const double response =
            12194.0 * 12194.0 * f2 * f2 /
            ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
             (f2 + 12194.0 * 12194.0));
        return response * response * std::pow(10, 2.0 / 10);
    };
    const PowerSpectra spectra = powerSpectra(wave);
    if (spectra.frames.empty()) {
        // -200 stands for no level, here and below, since a sound with no frames or no energy has
        // none.
        return -200;
    }
    // Every frame has the same bin count, so the weights are computed once from the first frame.
    std::vector<double> weights(spectra.frames.front().size());
    for (std::size_t k = 0; k < weights.size(); ++k) {
        weights[k] = weight(double(k) * spectra.binHz);
    }
    double sum = 0;
    for (const std::vector<double>& power : spectra.frames) {
        for (std::size_t k = 0; k < power.size(); ++k) {
            sum += power[k] * weights[k];
        }
    }
    // A full-scale sine's bins sum to 1 in every frame; its mean square is a half.
    const double meanSquare = sum / double(spectra.frames.size()) / 2;
    // A full-scale 1 kHz sine gives a weighted sum of about 1 per frame, a mean square of 0.5 and
    // so about -3 dBFS.
    return meanSquare > 0 ? 10 * std::log10(meanSquare) : -200;
}

} // namespace lember::test
