#include "sound/SdlSoundPlayer.h"

#include "sound/AlertSound.h"
#include "sound/ClipConversion.h"
#include "sound/ClipMixer.h"
#include "sound/LoadRequests.h"
#include "sound/WaveFile.h"

#include <SDL.h>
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

using Clock = std::chrono::steady_clock;

// Loading a sound is never more urgent than what the thread that asked for it is doing: without
// this, the scheduler lets the woken loader take the processor from the window in the middle of
// its event, on a machine whose other cores are busy. The share of processor time stays the same.
// Threads started afterwards by the calling thread would inherit it.
void LetRequestsFinishFirst() {
#ifdef __linux__
    sched_param parameters{};
    sched_setscheduler(0, SCHED_BATCH, &parameters);
#endif
}

Clock::duration Length(std::size_t frames, int rate) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / rate));
}

} // namespace

struct SdlSoundPlayer::State {
    SoundFolders Folders;

    // Written only while the device opens, read only once it is open.
    Output Device;
    OutputFormat Format;
    std::vector<float> Alert;
    SDL_AudioDeviceID DeviceId = 0;
    bool AudioInitialised = false;

    // Shared with the audio thread.
    mutable std::mutex Lock;
    std::condition_variable ClipFinished;
    ClipMixer Mixer;
    std::uint64_t LastClipId = 0;
    Progress Seen;

    // The player's own thread: it opens the device while the program starts, then loads the
    // sounds of asynchronous requests, so that the caller's thread never waits for either. An SDL
    // thread rather than a standard one, because SDL frees its per-thread data only for its own.
    SDL_Thread* Loader = nullptr;
    LoadRequests Requests;
    mutable std::mutex OpenLock;
    mutable std::condition_variable Opened;
    bool IsOpen = false;

    explicit State(SoundFolders folders) : Folders(std::move(folders)) {}

    void StartLoader() {
        Loader = SDL_CreateThread(
            [](void* self) {
                static_cast<State*>(self)->RunLoader();
                return 0;
            },
            "lember-audio", this);
        if (Loader == nullptr) {
            OpenAndAnnounce();
        }
    }
    void RunLoader() {
        OpenAndAnnounce();
        // Only now: the threads the device started while opening keep their own urgency.
        LetRequestsFinishFirst();
        while (const std::optional<LoadRequest> request = Requests.Take()) {
            if (DeviceId != 0) {
                Play(LoadOrAlert(request->FileName, request->Folders), PlayMode::Asynchronous,
                     request->Number);
            }
        }
    }
    // Drops what is still to be loaded and waits for the loader to end.
    void StopLoader() {
        Requests.Stop();
        if (Loader != nullptr) {
            SDL_WaitThread(Loader, nullptr);
            Loader = nullptr;
        }
    }
    void OpenAndAnnounce() {
        Open();
        {
            const std::lock_guard guard(OpenLock);
            IsOpen = true;
        }
        Opened.notify_all();
    }
    void WaitUntilOpen() const {
        std::unique_lock lock(OpenLock);
        Opened.wait(lock, [this] { return IsOpen; });
    }
    void Open();
    bool OpenWithDriver(const char* driver);
    void Close();
    SoundFolders FoldersFromHere() const;
    std::vector<float> LoadOrAlert(const std::string& fileName, const SoundFolders& folders) const;
    void Play(std::vector<float> samples, PlayMode mode, std::uint64_t request);

    static void SDLCALL Fill(void* self, Uint8* stream, int length);
};

void SdlSoundPlayer::State::Open() {
    // Without this SDL takes over SIGINT and SIGTERM, and the program could no longer be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Лэмбэр");
    if (!OpenWithDriver(nullptr) && !OpenWithDriver("dummy")) {
        Device = {};
        Format = {};
    }
    Alert = SynthesiseAlert(Format);
}

bool SdlSoundPlayer::State::OpenWithDriver(const char* driver) {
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
    wanted.callback = &State::Fill;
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

    DeviceId = id;
    AudioInitialised = true;
    Format = {obtained.freq, obtained.channels};
    const char* name = SDL_GetCurrentAudioDriver();
    Device = {name != nullptr ? name : "", obtained.freq, obtained.channels, obtained.samples};
    Mixer = ClipMixer(obtained.channels, static_cast<std::size_t>(kFadeSeconds * obtained.freq));
    SDL_PauseAudioDevice(DeviceId, 0);
    return true;
}

void SdlSoundPlayer::State::Close() {
    if (DeviceId != 0) {
        SDL_CloseAudioDevice(DeviceId);
        DeviceId = 0;
    }
    if (AudioInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioInitialised = false;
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
SoundFolders SdlSoundPlayer::State::FoldersFromHere() const {
    SoundFolders absolute;
    std::optional<std::filesystem::path> here;
    for (const std::filesystem::path& place : Folders.Places) {
        if (place.is_absolute()) {
            absolute.Places.push_back(place);
            continue;
        }
        if (!here) {
            std::error_code error;
            here = std::filesystem::current_path(error);
        }
        if (!here->empty()) {
            absolute.Places.push_back(*here / place);
        }
    }
    return absolute;
}

std::vector<float> SdlSoundPlayer::State::LoadOrAlert(const std::string& fileName,
                                                      const SoundFolders& folders) const {
    const auto file = FindSoundFile(fileName, folders);
    if (!file) {
        return Alert;
    }
    const auto bytes = ReadSoundFile(*file, kMaxWaveFileBytes);
    if (!bytes) {
        return Alert;
    }
    const auto clip = ParseWave(*bytes);
    if (!clip) {
        return Alert;
    }
    auto samples = ConvertClip(*clip, Format);
    if (!samples) {
        return Alert;
    }
    return std::move(*samples);
}

void SdlSoundPlayer::State::Play(std::vector<float> samples, PlayMode mode, std::uint64_t request) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(Format.Channels);
    const Clock::time_point deadline =
        Clock::now() + Length(frames, Format.SampleRate) +
        2 * Length(static_cast<std::size_t>(Device.BufferFrames), Format.SampleRate) + kSyncSlack;
    if (DeviceId == 0) {
        if (mode == PlayMode::Synchronous) {
            std::this_thread::sleep_for(Length(frames, Format.SampleRate));
        }
        return;
    }

    std::vector<float> released; // freed on this thread, after the lock is let go
    std::unique_lock lock(Lock);
    // Checked under the lock that the synchronous request also takes to start its clip, so a sound
    // asked for before it can never start after it.
    if (!Requests.IsLatest(request)) {
        return;
    }
    const std::uint64_t id = ++LastClipId;
    released = Mixer.Start(std::move(samples), id);
    if (mode == PlayMode::Synchronous) {
        ClipFinished.wait_until(lock, deadline, [&] { return Mixer.FinishedId() >= id; });
    }
}

void SDLCALL SdlSoundPlayer::State::Fill(void* self, Uint8* stream, int length) {
    auto& state = *static_cast<State*>(self);
    const std::size_t frameBytes = static_cast<std::size_t>(state.Format.Channels) * sizeof(float);
    const std::size_t frames = static_cast<std::size_t>(length) / frameBytes;
    ClipMixer::Events events;
    {
        const std::lock_guard guard(state.Lock);
        events = state.Mixer.Mix(reinterpret_cast<float*>(stream), frames);
        if (events.Started) {
            ++state.Seen.ClipsStarted;
            state.Seen.LastStart = Clock::now();
        }
        if (events.Finished) {
            ++state.Seen.ClipsFinished;
        }
    }
    if (events.Finished) {
        state.ClipFinished.notify_all();
    }
}

SdlSoundPlayer::SdlSoundPlayer() : SdlSoundPlayer(DefaultSoundFolders()) {}

SdlSoundPlayer::SdlSoundPlayer(SoundFolders folders)
    : state_(std::make_unique<State>(std::move(folders))) {
    state_->StartLoader();
}

SdlSoundPlayer::~SdlSoundPlayer() {
    state_->StopLoader();
    state_->Close();
}

void SdlSoundPlayer::Play(const std::string& fileName, PlayMode mode) {
    SoundFolders folders = state_->FoldersFromHere();
    if (mode == PlayMode::Asynchronous && state_->Loader != nullptr) {
        state_->Requests.Post(fileName, std::move(folders));
        return;
    }
    // The caller waits for a synchronous sound in any case, so it is loaded right here; nothing
    // asked for before it is heard any more.
    const std::uint64_t request = state_->Requests.Supersede();
    state_->WaitUntilOpen();
    state_->Play(state_->LoadOrAlert(fileName, folders), mode, request);
}

const SdlSoundPlayer::Output& SdlSoundPlayer::Device() const {
    state_->WaitUntilOpen();
    return state_->Device;
}

SdlSoundPlayer::Progress SdlSoundPlayer::PlaybackProgress() const {
    state_->WaitUntilOpen();
    const std::lock_guard guard(state_->Lock);
    return state_->Seen;
}

} // namespace lember
