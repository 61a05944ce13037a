/*
 * Records takes from an input device whose capture calls run on the device's own thread. start
 * resets the shared state and opens the device while holding lock_, so that early capture calls
 * wait in collect until format_ and capFrames_ are set. collect then appends interleaved frames
 * and stops by itself at the cap. The window's thread reads recording, meter, framesCaptured and
 * samplesFrom under the same lock. stop closes the device and then copies the samples out.
 */
#include "sound/TakeRecorder.h"

#include "content/StudioTexts.h"

#include <algorithm>
#include <cmath>

namespace lember {

TakeRecorder::TakeRecorder(std::unique_ptr<InputDevice> device) : device_(std::move(device)) {}

TakeRecorder::~TakeRecorder() {
    closeDevice();
}

std::vector<std::string> TakeRecorder::microphones() {
    return device_ != nullptr ? device_->microphones() : std::vector<std::string>{};
}

void TakeRecorder::chooseMicrophone(std::string name) {
    chosen_ = std::move(name);
}

Failure TakeRecorder::start() {
    // A take stopped by the cap no longer counts as recording, so a new start goes ahead and the
    // close below lets the old device go.
    if (open_ && recording()) {
        return std::string(kStudioTexts.alreadyRecording);
    }
    closeDevice();
    if (device_ == nullptr) {
        return std::string(kStudioTexts.noMicrophone);
    }
    // Held while the device opens, so that a capture call that comes before open returns waits
    // until the format it is in is known.
    std::unique_lock guard(lock_);
    samples_.clear();
    format_ = {};
    capFrames_ = 0;
    capReached_ = false;
    takePeak_ = 0;
    firstFrameAt_.reset();
    pressedAt_ = Clock::now();
    collecting_ = true;
    // The callback runs on the device's thread and may fire before open returns; it then blocks in
    // collect on lock_ until this function returns and releases the lock.
    auto opened = device_->open(chosen_, [this](const float* in, OutputDevice::Frames frames) {
        collect(in, static_cast<std::size_t>(frames));
    });
    // On a refusal, or on a format with no rate or channels, the lock is released before close,
    // because closing waits for any capture call in progress and that call needs the lock.
    if (!opened || opened->sampleRate <= 0 || opened->channels <= 0) {
        collecting_ = false;
        guard.unlock();
        if (opened) {
            // Open, but in no format a take can be made of.
            device_->close();
        }
        // Listed only now, so that a press that opens costs no listing.
        if (device_->microphones().empty()) {
            return std::string(kStudioTexts.noMicrophone);
        }
        const std::string reason =
            opened ? "it gives no samples in a usable format" : opened.refusal();
        return std::string(kStudioTexts.microphoneRefused) + reason;
    }
    format_ = *opened;
    // At 48000 Hz, for example, 15 s gives a cap of 720000 frames.
    capFrames_ = static_cast<std::size_t>(kTakeCapSeconds * format_.sampleRate);
    // Room for a take of a few seconds, so that the device's thread rarely waits for memory.
    samples_.reserve(static_cast<std::size_t>(3 * kLongestTakeSeconds * format_.sampleRate) *
                     static_cast<std::size_t>(format_.channels));
    open_ = true;
    return std::nullopt;
}

void TakeRecorder::collect(const float* in, std::size_t frames) {
    const auto now = Clock::now();
    const std::lock_guard guard(lock_);
    if (!collecting_ || frames == 0 || format_.channels <= 0) {
        return;
    }
    if (!firstFrameAt_) {
        firstFrameAt_ = now;
    }
    const auto channels = static_cast<std::size_t>(format_.channels);
    const std::size_t have = samples_.size() / channels;
    // have never exceeds capFrames_, because collecting stops once the cap is reached. With 719800
    // of 720000 frames held and a block of 480, only 200 are kept and the take ends.
    const std::size_t taken = std::min(frames, capFrames_ - have);
    const float* end = in + taken * channels;
    for (const float* at = in; at != end; ++at) {
        takePeak_ = std::max(takePeak_, std::abs(*at));
    }
    samples_.insert(samples_.end(), in, end);
    if (have + taken >= capFrames_) {
        collecting_ = false;
        capReached_ = true;
    }
}

bool TakeRecorder::recording() const {
    const std::lock_guard guard(lock_);
    return collecting_;
}

bool TakeRecorder::capReached() const {
    const std::lock_guard guard(lock_);
    return capReached_;
}

void TakeRecorder::closeDevice() {
    // Returns at once when nothing is open, so stop followed by the destructor closes only once.
    if (!open_) {
        return;
    }
    {
        const std::lock_guard guard(lock_);
        // Cleared first, under the lock, so a capture call that still arrives before close returns
        // adds nothing.
        collecting_ = false;
    }
    // Not under the lock: closing waits for a capture call in progress, which takes it.
    device_->close();
    open_ = false;
}

WaveClip TakeRecorder::stop() {
    closeDevice();
    // format_ is left as it was, so format() still describes the last take; before any take it is
    // all zeros and the clip is empty.
    const std::lock_guard guard(lock_);
    // A copy: the waveform of the last take stays on show until the next starts.
    return {format_.sampleRate, format_.channels, samples_};
}

std::size_t TakeRecorder::framesCaptured() const {
    const std::lock_guard guard(lock_);
    return format_.channels > 0 ? samples_.size() / static_cast<std::size_t>(format_.channels) : 0;
}

std::vector<float> TakeRecorder::samplesFrom(std::size_t firstFrame) const {
    const std::lock_guard guard(lock_);
    // With no format yet, channels is 0, so from is 0 and the empty buffer gives an empty result.
    const std::size_t from = firstFrame * static_cast<std::size_t>(std::max(format_.channels, 0));
    if (from >= samples_.size()) {
        return {};
    }
    return {samples_.begin() + static_cast<std::ptrdiff_t>(from), samples_.end()};
}

TakeRecorder::Meter TakeRecorder::meter() const {
    const std::lock_guard guard(lock_);
    Meter meter;
    meter.takePeak = takePeak_;
    if (format_.channels <= 0 || samples_.empty()) {
        return meter;
    }
    // The window counts samples, not frames: at 48000 Hz stereo, 0.05 s is 2400 frames or 4800
    // samples, capped at what has arrived. The RMS and the peak therefore take in both channels.
    const std::size_t window =
        std::min(samples_.size(), static_cast<std::size_t>(kMeterSeconds * format_.sampleRate) *
                                      static_cast<std::size_t>(format_.channels));
    double power = 0;
    for (auto at = samples_.end() - static_cast<std::ptrdiff_t>(window); at != samples_.end();
         ++at) {
        power += static_cast<double>(*at) * *at;
        meter.peak = std::max(meter.peak, std::abs(*at));
    }
    meter.level = static_cast<float>(std::sqrt(power / static_cast<double>(window)));
    return meter;
}

std::optional<TakeRecorder::Clock::time_point> TakeRecorder::pressedAt() const {
    const std::lock_guard guard(lock_);
    return pressedAt_;
}

std::optional<TakeRecorder::Clock::time_point> TakeRecorder::firstFrameAt() const {
    const std::lock_guard guard(lock_);
    return firstFrameAt_;
}

} // namespace lember
