#include "sound/SdlSoundPlayer.h"

#include "content/Program.h"
#include "sound/AlertSound.h"
#include "sound/ClipConversion.h"
#include "sound/ClipMixer.h"
#include "sound/LoadRequests.h"
#include "sound/WaveFile.h"

#include <SDL.h>
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace lember {

namespace {

constexpr int kPreferredRate = 44100;
constexpr int kPreferredChannels = 2;
constexpr Uint16 kBufferFrames = 512;
constexpr double kFadeSeconds = 0.005;
// Added to a synchronous sound's length before the wait gives up: room for the device's buffers
// and for a scheduler that is slow to wake the audio thread.
constexpr std::chrono::milliseconds kSyncSlack{250};
// How often a synchronous wait asks the wait hook whether to go on.
constexpr std::chrono::milliseconds kHookInterval{10};

using Clock = std::chrono::steady_clock;

// Loading a sound is never more urgent than what the thread that asked for it is doing: without
// this, the scheduler lets the woken loader take the processor from the window in the middle of
// its event, on a machine whose other cores are busy. The share of processor time stays the same.
// Threads started afterwards by the calling thread would inherit it.
void letRequestsFinishFirst() {
#ifdef __linux__
    sched_param parameters{};
    sched_setscheduler(0, SCHED_BATCH, &parameters);
#endif
}

Clock::duration length(std::size_t frames, int rate) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / rate));
}

} // namespace

struct SdlSoundPlayer::State {
    SoundFolders folders;
    // Called only on the thread that makes the requests.
    std::function<bool()> keepWaiting;

    // Written only while the device opens, read only once it is open.
    Output device;
    OutputFormat format;
    std::vector<float> alert;
    SDL_AudioDeviceID deviceId = 0;
    bool audioInitialised = false;

    // Shared with the audio thread.
    mutable std::mutex mixLock;
    std::condition_variable clipFinished;
    ClipMixer mixer;
    std::uint64_t lastClipId = 0;
    Progress seen;

    // The player's own thread: it opens the device while the program starts, then loads the
    // sounds of asynchronous requests, so that the caller's thread never waits for either. An SDL
    // thread rather than a standard one, because SDL frees its per-thread data only for its own.
    SDL_Thread* loader = nullptr;
    LoadRequests requests;
    mutable std::mutex openLock;
    mutable std::condition_variable opened;
    bool isOpen = false;

    explicit State(SoundFolders folders) : folders(std::move(folders)) {}

    void startLoader() {
        loader = SDL_CreateThread(
            [](void* self) {
                static_cast<State*>(self)->runLoader();
                return 0;
            },
            "lember-audio", this);
        if (loader == nullptr) {
            openAndAnnounce();
        }
    }
    void runLoader() {
        openAndAnnounce();
        // Only now: the threads the device started while opening keep their own urgency.
        letRequestsFinishFirst();
        while (const std::optional<LoadRequest> request = requests.take()) {
            if (deviceId != 0) {
                play(loadOrAlert(request->fileName, request->folders), PlayMode::Asynchronous,
                     request->number);
            }
        }
    }
    // Drops what is still to be loaded and waits for the loader to end.
    void stopLoader() {
        requests.stop();
        if (loader != nullptr) {
            SDL_WaitThread(loader, nullptr);
            loader = nullptr;
        }
    }
    void openAndAnnounce() {
        open();
        {
            const std::lock_guard guard(openLock);
            isOpen = true;
        }
        opened.notify_all();
    }
    void waitUntilOpen() const {
        std::unique_lock lock(openLock);
        opened.wait(lock, [this] { return isOpen; });
    }
    // As WaitUntilOpen, asking the wait hook between short waits; false when it said to stop.
    bool waitUntilOpenOrStopped() const {
        std::unique_lock lock(openLock);
        while (!opened.wait_for(lock, kHookInterval, [this] { return isOpen; })) {
            if (!askToKeepWaiting(lock)) {
                return false;
            }
        }
        return true;
    }
    // The wait hook's answer, asked with `lock` let go so that the hook may take its time.
    bool askToKeepWaiting(std::unique_lock<std::mutex>& lock) const {
        if (!keepWaiting) {
            return true;
        }
        lock.unlock();
        const bool keep = keepWaiting();
        lock.lock();
        return keep;
    }
    void open();
    bool openWithDriver(const char* driver);
    void close();
    SoundFolders foldersFromHere() const;
    std::vector<float> loadOrAlert(const std::string& fileName, const SoundFolders& folders) const;
    void play(std::vector<float> samples, PlayMode mode, std::uint64_t request);

    static void SDLCALL fill(void* self, Uint8* stream, int length);
};

void SdlSoundPlayer::State::open() {
    // Without this SDL takes over SIGINT and SIGTERM, and the program could no longer be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, program::kName);
    if (!openWithDriver(nullptr) && !openWithDriver("dummy")) {
        device = {};
        format = {};
    }
    alert = synthesiseAlert(format);
}

bool SdlSoundPlayer::State::openWithDriver(const char* driver) {
    if (driver != nullptr) {
        // Stronger than the SDL_AUDIODRIVER environment variable, which is what failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver != nullptr) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!initialised) {
        return false;
    }

    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kPreferredChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &State::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    const bool usable = id != 0 && obtained.freq >= kMinWaveSampleRate &&
                        obtained.freq <= kMaxWaveSampleRate && obtained.channels >= 1 &&
                        obtained.format == AUDIO_F32SYS;
    if (!usable) {
        if (id != 0) {
            SDL_CloseAudioDevice(id);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    deviceId = id;
    audioInitialised = true;
    format = {obtained.freq, obtained.channels};
    const char* name = SDL_GetCurrentAudioDriver();
    device = {name != nullptr ? name : "", obtained.freq, obtained.channels, obtained.samples};
    mixer = ClipMixer(obtained.channels, static_cast<std::size_t>(kFadeSeconds * obtained.freq));
    SDL_PauseAudioDevice(deviceId, 0);
    return true;
}

void SdlSoundPlayer::State::close() {
    if (deviceId != 0) {
        SDL_CloseAudioDevice(deviceId);
        deviceId = 0;
    }
    if (audioInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised = false;
    }
    // The program uses SDL for nothing else; once no part of it is in use, SDL_Quit also frees
    // the hints set above.
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();
    }
}

// A relative folder is taken from the working directory of this moment, so that a later change of
// directory cannot change which file a request plays. When the working directory cannot be told
// (it has been removed), nothing can be found in it either, and the folder is left out.
SoundFolders SdlSoundPlayer::State::foldersFromHere() const {
    SoundFolders absolute;
    std::optional<std::filesystem::path> here;
    for (const std::filesystem::path& place : folders.places) {
        if (place.is_absolute()) {
            absolute.places.push_back(place);
            continue;
        }
        if (!here) {
            std::error_code error;
            here = std::filesystem::current_path(error);
        }
        if (!here->empty()) {
            absolute.places.push_back(*here / place);
        }
    }
    return absolute;
}

std::vector<float> SdlSoundPlayer::State::loadOrAlert(const std::string& fileName,
                                                      const SoundFolders& folders) const {
    const auto file = findSoundFile(fileName, folders);
    if (!file) {
        return alert;
    }
    const auto bytes = readSoundFile(*file, kMaxWaveFileBytes);
    if (!bytes) {
        return alert;
    }
    const auto clip = parseWave(*bytes);
    if (!clip) {
        return alert;
    }
    auto samples = convertClip(*clip, format);
    if (!samples) {
        return alert;
    }
    return std::move(*samples);
}

void SdlSoundPlayer::State::play(std::vector<float> samples, PlayMode mode, std::uint64_t request) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(format.channels);
    const Clock::time_point deadline =
        Clock::now() + length(frames, format.sampleRate) +
        2 * length(static_cast<std::size_t>(device.bufferFrames), format.sampleRate) + kSyncSlack;
    if (deviceId == 0) {
        if (mode == PlayMode::Synchronous) {
            // Nothing to hear: the wait alone keeps the timing, asking the hook as it goes.
            const Clock::time_point end = Clock::now() + length(frames, format.sampleRate);
            while (Clock::now() < end && (!keepWaiting || keepWaiting())) {
                std::this_thread::sleep_for(
                    std::min<Clock::duration>(kHookInterval, end - Clock::now()));
            }
        }
        return;
    }

    // Freed on this thread, after the lock is let go.
    std::vector<float> released;
    std::vector<float> stopped;
    std::unique_lock lock(mixLock);
    // Checked under the lock that the synchronous request also takes to start its clip, so a sound
    // asked for before it can never start after it.
    if (!requests.isLatest(request)) {
        return;
    }
    const std::uint64_t id = ++lastClipId;
    released = mixer.start(std::move(samples), id);
    if (mode != PlayMode::Synchronous) {
        return;
    }
    const auto finished = [&] { return mixer.finishedId() >= id; };
    while (!clipFinished.wait_until(lock, std::min(deadline, Clock::now() + kHookInterval),
                                    finished) &&
           Clock::now() < deadline) {
        if (!askToKeepWaiting(lock)) {
            // Stopped: the clip fades out unless something newer has taken its place meanwhile.
            if (lastClipId == id && !finished()) {
                stopped = mixer.start({}, ++lastClipId);
            }
            return;
        }
    }
}

void SDLCALL SdlSoundPlayer::State::fill(void* self, Uint8* stream, int length) {
    auto& state = *static_cast<State*>(self);
    const std::size_t frameBytes = static_cast<std::size_t>(state.format.channels) * sizeof(float);
    const std::size_t frames = static_cast<std::size_t>(length) / frameBytes;
    ClipMixer::Events events;
    {
        const std::lock_guard guard(state.mixLock);
        events = state.mixer.mix(reinterpret_cast<float*>(stream), frames);
        if (events.started) {
            ++state.seen.clipsStarted;
            state.seen.lastStart = Clock::now();
        }
        if (events.finished) {
            ++state.seen.clipsFinished;
        }
    }
    if (events.finished) {
        state.clipFinished.notify_all();
    }
}

SdlSoundPlayer::SdlSoundPlayer() : SdlSoundPlayer(defaultSoundFolders()) {}

SdlSoundPlayer::SdlSoundPlayer(SoundFolders folders)
    : state_(std::make_unique<State>(std::move(folders))) {
    state_->startLoader();
}

SdlSoundPlayer::~SdlSoundPlayer() {
    state_->stopLoader();
    state_->close();
}

void SdlSoundPlayer::play(const std::string& fileName, PlayMode mode) {
    SoundFolders folders = state_->foldersFromHere();
    if (mode == PlayMode::Asynchronous && state_->loader != nullptr) {
        state_->requests.post(fileName, std::move(folders));
        return;
    }
    // The caller waits for a synchronous sound in any case, so it is loaded right here; nothing
    // asked for before it is heard any more.
    const std::uint64_t request = state_->requests.supersede();
    if (!state_->waitUntilOpenOrStopped()) {
        return;
    }
    state_->play(state_->loadOrAlert(fileName, folders), mode, request);
}

void SdlSoundPlayer::setWaitHook(std::function<bool()> keepWaiting) {
    state_->keepWaiting = std::move(keepWaiting);
}

const SdlSoundPlayer::Output& SdlSoundPlayer::device() const {
    state_->waitUntilOpen();
    return state_->device;
}

SdlSoundPlayer::Progress SdlSoundPlayer::playbackProgress() const {
    state_->waitUntilOpen();
    const std::lock_guard guard(state_->mixLock);
    return state_->seen;
}

} // namespace lember
