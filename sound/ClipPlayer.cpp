#include "sound/ClipPlayer.h"

#include "sound/AlertSound.h"
#include "sound/ClipMixer.h"
#include "sound/LoadRequests.h"
#include "sound/WaveFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace lember {

namespace {

using Clock = std::chrono::steady_clock;
using Hook = std::function<bool()>;

constexpr double kFadeSeconds = 0.005;
// Added to a synchronous sound's length before the wait gives up: room for the device's buffers
// and for a scheduler that is slow to wake the device's thread.
constexpr std::chrono::milliseconds kSyncSlack{250};
// How often a synchronous wait asks the wait hook whether to go on.
constexpr std::chrono::milliseconds kHookInterval{10};

// Loading a sound is never more urgent than what the thread that asked for it is doing: without
// this, the scheduler lets the woken loader take the processor from the window in the middle of
// its event, on a machine whose other cores are busy. The share of processor time stays the same.
// Threads started by the calling thread inherit it, so the device is opened with it off.
void letRequestsFinishFirst(bool first) {
#ifdef __linux__
    sched_param parameters{};
    sched_setscheduler(0, first ? SCHED_BATCH : SCHED_OTHER, &parameters);
#else
    static_cast<void>(first);
#endif
}

Clock::duration length(std::size_t frames, int rate) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / std::max(rate, 1)));
}

enum class WaitEnd { Done, TimedOut, Stopped };

// How long the alert lasts, for a wait timed without a device.
Clock::duration alertLength() {
    const OutputFormat format;
    return length(synthesiseAlert(format).size() / static_cast<std::size_t>(format.channels),
                  format.sampleRate);
}

// Waits on `changed` until `done`, the deadline, or the hook (asked between waits of at most
// kHookInterval, with the lock let go) says to stop.
template <typename Done>
WaitEnd waitAsking(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                   Clock::time_point deadline, const Hook& keepWaiting, Done done) {
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return WaitEnd::TimedOut;
        }
        const Clock::time_point until =
            keepWaiting ? std::min(deadline, now + kHookInterval) : deadline;
        if (changed.wait_until(lock, until, done)) {
            break;
        }
        if (keepWaiting && Clock::now() < deadline) {
            lock.unlock();
            const bool keep = keepWaiting();
            lock.lock();
            if (!keep) {
                return WaitEnd::Stopped;
            }
        }
    }
    return WaitEnd::Done;
}

// What the device turned out to be: written by the player's thread each time it opens one, and
// read by the caller's.
class DeviceGate {
public:
    // `opened` is null when there is no device.
    void announce(const OutputDevice::Description* opened, std::vector<float> alert) {
        {
            const std::lock_guard guard(lock_);
            hasDevice_ = opened != nullptr;
            output_ = hasDevice_ ? *opened : OutputDevice::Description{};
            format_ =
                hasDevice_ ? OutputFormat{output_.sampleRate, output_.channels} : OutputFormat{};
            alert_ = std::move(alert);
            open_ = true;
        }
        opened_.notify_all();
    }
    void waitOpen() const {
        std::unique_lock lock(lock_);
        opened_.wait(lock, [this] { return open_; });
    }
    bool isOpen() const {
        const std::lock_guard guard(lock_);
        return open_;
    }
    // Only once open.
    bool hasDevice() const {
        const std::lock_guard guard(lock_);
        return hasDevice_;
    }
    OutputDevice::Description output() const {
        const std::lock_guard guard(lock_);
        return output_;
    }
    OutputFormat format() const {
        const std::lock_guard guard(lock_);
        return format_;
    }
    // The alert in that format, for as many samples as it has; none without a device.
    std::pair<std::vector<float>, Clock::duration> alert() const {
        const std::lock_guard guard(lock_);
        const std::size_t frames = alert_.size() / static_cast<std::size_t>(format_.channels);
        return {hasDevice_ ? alert_ : std::vector<float>{}, length(frames, format_.sampleRate)};
    }

private:
    mutable std::mutex lock_;
    mutable std::condition_variable opened_;
    bool open_ = false;
    bool hasDevice_ = false;
    OutputDevice::Description output_;
    OutputFormat format_;
    std::vector<float> alert_;
};

// The mixer and what the device has played of it, shared with the device's thread: every change
// under the one lock, and every buffer let go is freed after the lock is.
class Mixing {
public:
    // Before this the device's buffers stay as it hands them: silent. Again for each device
    // opened; whatever played on the last one is over.
    void configure(int channels, int sampleRate) {
        const std::lock_guard guard(lock_);
        mixer_ = ClipMixer(channels, static_cast<std::size_t>(kFadeSeconds * sampleRate));
        static_cast<void>(mixer_.start({}, lastClip_));
        configured_ = true;
    }

    void render(float* out, OutputDevice::Frames count) {
        const auto frames = static_cast<std::size_t>(count);
        ClipMixer::Events events;
        {
            const std::lock_guard guard(lock_);
            if (!configured_) {
                return; // the device hands a silent buffer
            }
            events = mixer_.mix(out, frames);
            if (events.started) {
                ++seen_.clipsStarted;
                seen_.lastStart = Clock::now();
                seen_.framesSinceLastStart = 0;
            }
            seen_.framesSinceLastStart += frames;
            if (events.finished) {
                ++seen_.clipsFinished;
            }
        }
        if (events.finished) {
            finished_.notify_all();
        }
    }

    // Starts the sound of request `number` unless a newer request has come meanwhile; checked
    // under the lock the synchronous request takes to start its own, so a sound asked for before
    // it can never start after it.
    void startIfLatest(std::vector<float> samples, const LoadRequests& requests,
                       std::uint64_t number) {
        std::vector<float> released;
        const std::lock_guard guard(lock_);
        if (requests.isLatest(number)) {
            released = mixer_.start(std::move(samples), ++lastClip_);
        }
    }

    std::uint64_t start(std::vector<float> samples) {
        std::vector<float> released;
        const std::lock_guard guard(lock_);
        released = mixer_.start(std::move(samples), ++lastClip_);
        return lastClip_;
    }

    // Waits until clip `id` has been handed to the device to its end, or was replaced. Stops it
    // when the hook says so; false then.
    bool waitFinished(std::uint64_t id, Clock::time_point deadline, const Hook& keepWaiting) {
        std::vector<float> released;
        std::unique_lock lock(lock_);
        const WaitEnd end = waitAsking(lock, finished_, deadline, keepWaiting,
                                       [&] { return mixer_.finishedId() >= id; });
        if (end != WaitEnd::Stopped) {
            return true;
        }
        if (lastClip_ == id && mixer_.finishedId() < id) {
            released = mixer_.start({}, ++lastClip_); // fades it out
        }
        return false;
    }

    // Whatever plays fades out, and nothing more starts.
    void silence() {
        std::vector<float> released;
        const std::lock_guard guard(lock_);
        released = mixer_.start({}, ++lastClip_);
    }

    ClipPlayer::Progress progress() const {
        const std::lock_guard guard(lock_);
        return seen_;
    }

    // Whether the latest clip is still being handed to the device.
    bool playing() const {
        const std::lock_guard guard(lock_);
        return mixer_.finishedId() < lastClip_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable finished_;
    ClipMixer mixer_;
    bool configured_ = false;
    std::uint64_t lastClip_ = 0;
    ClipPlayer::Progress seen_;
};

// Names each refused file once, with its folder and the reason.
class RefusalReport {
public:
    explicit RefusalReport(ClipPlayer::MessageSink sink) : sink_(std::move(sink)) {
        if (!sink_) {
            sink_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        }
    }
    void refused(const std::string& fileName, const std::string& folder,
                 const std::string& reason) {
        const std::lock_guard guard(lock_);
        if (told_.insert(folder + '\0' + fileName).second) {
            sink_(fileName + " in " + folder + ": " + reason + "; playing the alert instead");
        }
    }

private:
    std::mutex lock_;
    std::set<std::string> told_;
    ClipPlayer::MessageSink sink_;
};

// Set once by the player's thread as the very last thing it does.
class Ending {
public:
    void ended() {
        {
            const std::lock_guard guard(lock_);
            ended_ = true;
        }
        changed_.notify_all();
    }
    bool waitFor(Clock::duration limit) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, limit, [this] { return ended_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool ended_ = false;
};

} // namespace

// A sound ready to play: its samples in the device's format (none without a device) and how long
// it lasts.
struct ClipPlayer::Sound {
    std::vector<float> samples;
    Clock::duration length{};
};

struct ClipPlayer::Shared {
    std::unique_ptr<OutputDevice> device;
    std::chrono::milliseconds idleClose;
    DeviceGate gate;
    Mixing mixing;
    LoadRequests requests;
    RefusalReport refusals;
    Ending ending;

    // The one synchronous request's sound, handed from the player's thread to the caller.
    std::mutex readyLock;
    std::condition_variable readyChanged;
    std::optional<std::pair<std::uint64_t, Sound>> ready;

    Shared(std::unique_ptr<OutputDevice> device, MessageSink messages,
           std::chrono::milliseconds idleClose)
        : device(std::move(device)), idleClose(idleClose), refusals(std::move(messages)) {}

    void run();
    // Opens the device and says what it is; false when none opened.
    bool openDevice();
    void handle(const LoadRequest& request);
    Sound alertSound() const;
    Sound load(const LoadRequest& request);
    // A decoded clip in the device's format; `refuse` gives the sound for one it cannot take.
    template <typename Refuse> Sound loaded(const WaveClip& clip, const Refuse& refuse);
    void deliver(std::uint64_t number, Sound sound);
    WaitEnd awaitReady(std::uint64_t number, Clock::time_point deadline, const Hook& keepWaiting,
                       Sound& sound);
};

bool ClipPlayer::Shared::openDevice() {
    OutputDevice::Description output;
    bool opened = false;
    // The threads the device starts while opening keep their own urgency.
    letRequestsFinishFirst(false);
    if (const auto description = device->open(
            [this](float* out, OutputDevice::Frames frames) { mixing.render(out, frames); })) {
        output = *description;
        opened = true;
    }
    letRequestsFinishFirst(true);
    const bool usable = opened && output.sampleRate > 0 && output.channels > 0;
    if (opened && !usable) {
        device->close();
    }
    OutputFormat format; // without a device, the one the waits are timed in
    if (usable) {
        format = {output.sampleRate, output.channels};
        mixing.configure(format.channels, format.sampleRate);
    }
    gate.announce(usable ? &output : nullptr, synthesiseAlert(format));
    return usable;
}

void ClipPlayer::Shared::run() {
    bool open = openDevice();
    Clock::time_point lastUse = Clock::now();
    for (;;) {
        const bool idles = open && idleClose != kKeepOpen;
        const LoadRequests::Taken taken =
            requests.take(idles ? lastUse + idleClose : Clock::time_point::max());
        if (taken.stopped) {
            break;
        }
        if (!taken.request && !taken.woken) {
            // Idle that long: the device goes unless a sound still plays.
            if (mixing.playing()) {
                lastUse = Clock::now();
            } else {
                device->close();
                open = false;
            }
            continue;
        }
        if (open && device->lost()) {
            mixing.silence();
            device->close();
            open = false;
        }
        if (!open) {
            open = openDevice();
        }
        lastUse = Clock::now();
        if (taken.request) {
            handle(*taken.request);
        }
    }
    mixing.silence();
    if (open) {
        device->close();
    }
    device->leaveThread();
}

void ClipPlayer::Shared::handle(const LoadRequest& request) {
    Sound sound = load(request);
    if (request.mode == PlayMode::Synchronous) {
        deliver(request.number, std::move(sound));
    } else if (gate.hasDevice()) {
        mixing.startIfLatest(std::move(sound.samples), requests, request.number);
    }
}

ClipPlayer::Sound ClipPlayer::Shared::alertSound() const {
    auto [samples, duration] = gate.alert();
    return {std::move(samples), duration};
}

ClipPlayer::Sound ClipPlayer::Shared::load(const LoadRequest& request) {
    if (request.clip) {
        return loaded(*request.clip, [this](const std::string&) { return alertSound(); });
    }
    const std::optional<FoundSoundFile> found =
        readSoundFile(request.fileName, request.folders, kMaxWaveFileBytes);
    if (!found) {
        return alertSound();
    }
    const auto refuse = [&](const std::string& reason) {
        refusals.refused(request.fileName, request.folders.describe(found->place), reason);
        return alertSound();
    };
    if (!found->bytes) {
        return refuse(found->bytes.refusal());
    }
    const WaveReading clip = parseWave(*found->bytes);
    if (!clip) {
        return refuse(clip.refusal().reason);
    }
    return loaded(*clip, refuse);
}

template <typename Refuse>
ClipPlayer::Sound ClipPlayer::Shared::loaded(const WaveClip& clip, const Refuse& refuse) {
    const Clock::duration clipLength = length(clip.frames(), clip.sampleRate);
    if (!gate.hasDevice()) {
        return {{}, clipLength};
    }
    auto converted = device->convert(clip);
    if (!converted) {
        return refuse(converted.refusal());
    }
    const OutputFormat format = gate.format();
    const std::size_t frames = (*converted).size() / static_cast<std::size_t>(format.channels);
    return {*std::move(converted), length(frames, format.sampleRate)};
}

void ClipPlayer::Shared::deliver(std::uint64_t number, Sound sound) {
    std::optional<std::pair<std::uint64_t, Sound>> replaced; // freed after the lock is let go
    {
        const std::lock_guard guard(readyLock);
        // One the caller has given up on is not kept.
        if (!requests.isLatest(number)) {
            return;
        }
        replaced = std::exchange(ready, std::make_pair(number, std::move(sound)));
    }
    readyChanged.notify_all();
}

WaitEnd ClipPlayer::Shared::awaitReady(std::uint64_t number, Clock::time_point deadline,
                                       const Hook& keepWaiting, Sound& sound) {
    std::optional<std::pair<std::uint64_t, Sound>> taken;
    std::unique_lock lock(readyLock);
    const WaitEnd end = waitAsking(lock, readyChanged, deadline, keepWaiting,
                                   [&] { return ready && ready->first == number; });
    taken = std::exchange(ready, std::nullopt);
    if (end == WaitEnd::Done) {
        sound = std::move(taken->second);
    }
    return end;
}

ClipPlayer::ClipPlayer(std::unique_ptr<OutputDevice> device, SoundFolders folders,
                       MessageSink messages, std::chrono::milliseconds idleClose)
    : shared_(std::make_shared<Shared>(std::move(device), std::move(messages), idleClose)),
      folders_(std::move(folders)) {
    try {
        // The thread holds its own share, so that it can be left behind when it does not end.
        thread_ = std::thread([shared = shared_] {
            shared->run();
            shared->ending.ended();
        });
    } catch (const std::system_error&) {
        // No thread: nothing can be played, and the waits are timed as if it could.
        shared_->gate.announce(nullptr, synthesiseAlert(OutputFormat{}));
    }
}

ClipPlayer::~ClipPlayer() {
    shared_->requests.stop();
    shared_->mixing.silence();
    if (thread_.joinable()) {
        if (shared_->ending.waitFor(kCloseWait)) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }
}

void ClipPlayer::play(const std::string& fileName, PlayMode mode) {
    Shared& shared = *shared_;
    if (!thread_.joinable()) {
        if (mode == PlayMode::Synchronous) {
            playAndWait(shared.alertSound());
        }
        return;
    }
    const Clock::time_point asked = Clock::now();
    const std::uint64_t number = shared.requests.post(fileName, PinnedFolders(folders_), mode);
    if (mode == PlayMode::Asynchronous) {
        return;
    }
    Sound sound;
    const WaitEnd end = shared.awaitReady(number, asked + kFileWait, keepWaiting_, sound);
    if (end != WaitEnd::Done) {
        // The file, should it still come, is not played.
        shared.requests.supersede();
    }
    if (end == WaitEnd::Stopped) {
        return;
    }
    if (end == WaitEnd::TimedOut) {
        sound = shared.gate.isOpen() ? shared.alertSound() : Sound{{}, alertLength()};
    }
    playAndWait(std::move(sound));
}

void ClipPlayer::playAndWait(Sound sound) {
    Shared& shared = *shared_;
    const Clock::time_point now = Clock::now();
    if (!shared.gate.isOpen() || !shared.gate.hasDevice()) {
        // Nothing to hear: the wait alone keeps the timing.
        std::mutex idle;
        std::condition_variable never;
        std::unique_lock lock(idle);
        waitAsking(lock, never, now + sound.length, keepWaiting_, [] { return false; });
        return;
    }
    const OutputDevice::Description output = shared.gate.output();
    const Clock::time_point deadline =
        now + sound.length +
        2 * length(static_cast<std::size_t>(output.bufferFrames), output.sampleRate) + kSyncSlack;
    const std::uint64_t id = shared.mixing.start(std::move(sound.samples));
    shared.mixing.waitFinished(id, deadline, keepWaiting_);
}

void ClipPlayer::setFolders(SoundFolders folders) {
    folders_ = std::move(folders);
}

void ClipPlayer::playFrom(const std::string& fileName, const SoundFolders& folders) {
    if (thread_.joinable()) {
        shared_->requests.post(fileName, PinnedFolders(folders));
    }
}

void ClipPlayer::playClip(WaveClip clip) {
    if (thread_.joinable()) {
        shared_->requests.post(std::make_shared<const WaveClip>(std::move(clip)));
    }
}

void ClipPlayer::setWaitHook(std::function<bool()> keepWaiting) {
    keepWaiting_ = std::move(keepWaiting);
}

void ClipPlayer::expectSound() {
    // Once a second is enough to keep an open device from idling; a pointer moves far more often.
    constexpr std::chrono::seconds kInterval{1};
    const Clock::time_point now = Clock::now();
    if (now - lastExpected_ >= kInterval) {
        lastExpected_ = now;
        shared_->requests.wake();
    }
}

ClipPlayer::Output ClipPlayer::device() const {
    shared_->gate.waitOpen();
    return shared_->gate.output();
}

ClipPlayer::Progress ClipPlayer::playbackProgress() const {
    shared_->gate.waitOpen();
    return shared_->mixing.progress();
}

} // namespace lember
