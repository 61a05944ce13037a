#include "sound/TakeProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lember {

namespace {

constexpr double kWindowSeconds = 0.02;
// Windows this far below the loudest are pauses, not speech, for the loudness measure.
constexpr double kActiveRangeDb = 30.0;
// A sample this close to full scale, several in a row, means the input was overdriven.
constexpr float kClipLevel = 0.99f;
constexpr int kClippedRun = 3;
// The trim keeps what stands this far above the room's noise, and never cuts what lies within
// kTrimRangeDb of the loudest window, nor keeps what lies beyond kTrimFloorDb below it.
constexpr double kTrimAboveNoiseDb = 12.0;
constexpr double kTrimRangeDb = 20.0;
constexpr double kTrimFloorDb = 40.0;
// Speech that stands less than this above the noise, or is this quiet in itself, is too quiet.
constexpr double kAudibleAboveNoiseDb = 15.0;
constexpr double kQuietestSpeechDb = -50.0;
// Levelling never lifts a take by more than this, so that a near-silent take stays near-silent.
constexpr double kGreatestGainDb = 40.0;

double toDb(double power) {
    return power > 0 ? std::max(kSilenceDb, 10.0 * std::log10(power)) : kSilenceDb;
}

double fromDb(double db) {
    return std::pow(10.0, db / 10.0);
}

std::vector<float> monoMix(const WaveClip& clip) {
    const std::size_t channels = static_cast<std::size_t>(std::max(clip.channels, 1));
    std::vector<float> mono(clip.frames());
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += clip.samples[f * channels + c];
        }
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}

std::size_t windowFrames(int sampleRate) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate * kWindowSeconds));
}

// The mean power of each whole window; a clip shorter than one window is one window.
std::vector<double> windowPowers(const std::vector<float>& mono, std::size_t window) {
    std::vector<double> powers;
    const std::size_t count = std::max<std::size_t>(1, mono.size() / window);
    powers.reserve(count);
    for (std::size_t w = 0; w < count; ++w) {
        const std::size_t begin = w * window;
        const std::size_t end = std::min(mono.size(), begin + window);
        double sum = 0;
        for (std::size_t i = begin; i < end; ++i) {
            sum += static_cast<double>(mono[i]) * mono[i];
        }
        powers.push_back(end > begin ? sum / static_cast<double>(end - begin) : 0.0);
    }
    return powers;
}

double activePower(const std::vector<double>& powers) {
    const double loudest = *std::max_element(powers.begin(), powers.end());
    const double gate = loudest * fromDb(-kActiveRangeDb);
    double sum = 0;
    std::size_t counted = 0;
    for (const double power : powers) {
        if (power >= gate) {
            sum += power;
            ++counted;
        }
    }
    return counted > 0 ? sum / static_cast<double>(counted) : 0.0;
}

bool clipped(const WaveClip& take) {
    const std::size_t channels = static_cast<std::size_t>(std::max(take.channels, 1));
    for (std::size_t c = 0; c < channels; ++c) {
        int run = 0;
        for (std::size_t i = c; i < take.samples.size(); i += channels) {
            run = std::fabs(take.samples[i]) >= kClipLevel ? run + 1 : 0;
            if (run >= kClippedRun) {
                return true;
            }
        }
    }
    return false;
}

void removeDc(std::vector<float>& mono) {
    double sum = 0;
    for (const float sample : mono) {
        sum += sample;
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(mono.size()));
    for (float& sample : mono) {
        sample -= mean;
    }
}

// The 10th percentile of the windows' power: the room with nobody speaking.
double noisePower(std::vector<double> powers) {
    const auto tenth = powers.begin() + static_cast<std::ptrdiff_t>(powers.size() / 10);
    std::nth_element(powers.begin(), tenth, powers.end());
    return *tenth;
}

} // namespace

double activeLevel(const WaveClip& clip) {
    if (clip.frames() == 0) {
        return kSilenceDb;
    }
    return toDb(activePower(windowPowers(monoMix(clip), windowFrames(clip.sampleRate))));
}

ProcessedTake processTake(const WaveClip& take) {
    ProcessedTake result;
    result.clip.sampleRate = take.sampleRate;
    result.clip.channels = 1;
    if (clipped(take)) {
        result.warnings.push_back(TakeWarning::Clipped);
    }
    std::vector<float> mono = monoMix(take);
    if (mono.empty()) {
        result.warnings.push_back(TakeWarning::TooQuiet);
        return result;
    }
    removeDc(mono);

    const std::size_t window = windowFrames(take.sampleRate);
    const std::vector<double> powers = windowPowers(mono, window);
    const double loudest = *std::max_element(powers.begin(), powers.end());
    const double noise = noisePower(powers);
    const double loudestDb = toDb(loudest);
    const double noiseDb = toDb(noise);
    // The noise is only told from the speech in a take long enough to hold some of each.
    const bool drowned = loudestDb - noiseDb < kAudibleAboveNoiseDb && mono.size() >= 10 * window;
    if (drowned || loudestDb < kQuietestSpeechDb) {
        result.warnings.push_back(TakeWarning::TooQuiet);
    }

    std::size_t begin = 0;
    std::size_t end = mono.size();
    if (loudestDb > kSilenceDb) {
        const double threshold = std::clamp(noiseDb + kTrimAboveNoiseDb, loudestDb - kTrimFloorDb,
                                            loudestDb - kTrimRangeDb);
        const auto isSound = [&](double power) { return toDb(power) >= threshold; };
        const auto first = std::find_if(powers.begin(), powers.end(), isSound);
        const auto last = std::find_if(powers.rbegin(), powers.rend(), isSound);
        const auto margin = static_cast<std::size_t>(take.sampleRate * kTrimMarginSeconds);
        const auto firstWindow = static_cast<std::size_t>(first - powers.begin());
        const auto lastWindow = static_cast<std::size_t>(powers.rend() - last) - 1;
        begin = firstWindow * window > margin ? firstWindow * window - margin : 0;
        end = std::min(mono.size(), (lastWindow + 1) * window + margin);
        if (lastWindow + 1 == powers.size()) {
            end = mono.size();
        }
    }
    result.clip.samples.assign(mono.begin() + static_cast<std::ptrdiff_t>(begin),
                               mono.begin() + static_cast<std::ptrdiff_t>(end));
    result.trimmedFrom = static_cast<double>(begin) / take.sampleRate;
    result.keptSeconds = static_cast<double>(end - begin) / take.sampleRate;
    if (result.keptSeconds > kLongestTakeSeconds) {
        result.warnings.push_back(TakeWarning::TooLong);
    }

    result.levelDb = activeLevel(result.clip);
    if (result.levelDb <= kSilenceDb) {
        return result;
    }
    float peak = 0;
    for (const float sample : result.clip.samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    double gainDb = std::min(kOwnSoundsLevelDb - result.levelDb, kGreatestGainDb);
    gainDb = std::min(gainDb, 20.0 * std::log10(kLevelledPeak / peak));
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& sample : result.clip.samples) {
        sample = std::clamp(sample * gain, -1.0f, 1.0f);
    }
    result.gainDb = gainDb;
    return result;
}

} // namespace lember
