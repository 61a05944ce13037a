#include "SdlSoundPlayer.h"

#include "AlertSound.h"
#include "ClipConversion.h"
#include "ClipMixer.h"
#include "WaveFile.h"

#include <SDL.h>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

Clock::duration Length(std::size_t frames, int rate) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / rate));
}

} // namespace

struct SdlSoundPlayer::State {
    SoundFolders Folders;
    Output Device;
    OutputFormat Format;
    std::vector<float> Alert;
    SDL_AudioDeviceID DeviceId = 0;
    bool AudioInitialised = false;
    std::uint64_t LastId = 0;

    // Shared with the audio thread.
    mutable std::mutex Lock;
    std::condition_variable ClipFinished;
    ClipMixer Mixer;
    Progress Seen;

    // Opens the device while the program starts; everything else waits for it first. An SDL
    // thread rather than a standard one, because SDL frees its per-thread data only for its own.
    SDL_Thread* Opener = nullptr;

    explicit State(SoundFolders folders) : Folders(std::move(folders)) {}

    void StartOpening() {
        Opener = SDL_CreateThread(
            [](void* self) {
                static_cast<State*>(self)->Open();
                return 0;
            },
            "lember-audio-open", this);
        if (Opener == nullptr) {
            Open();
        }
    }
    void WaitUntilOpen() {
        if (Opener != nullptr) {
            SDL_WaitThread(Opener, nullptr);
            Opener = nullptr;
        }
    }
    void Open();
    bool OpenWithDriver(const char* driver);
    void Close();
    std::vector<float> LoadOrAlert(const std::string& fileName) const;
    void Play(std::vector<float> samples, PlayMode mode);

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

std::vector<float> SdlSoundPlayer::State::LoadOrAlert(const std::string& fileName) const {
    const auto file = FindSoundFile(fileName, Folders);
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

void SdlSoundPlayer::State::Play(std::vector<float> samples, PlayMode mode) {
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

    const std::uint64_t id = ++LastId;
    std::vector<float> released;
    std::unique_lock lock(Lock);
    released = Mixer.Start(std::move(samples), id);
    if (mode == PlayMode::Synchronous) {
        ClipFinished.wait_until(lock, deadline, [&] { return Mixer.FinishedId() >= id; });
    }
    lock.unlock();
    // `released` is freed here, on this thread, outside the lock.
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
    state_->StartOpening();
}

SdlSoundPlayer::~SdlSoundPlayer() {
    state_->WaitUntilOpen();
    state_->Close();
}

void SdlSoundPlayer::Play(const std::string& fileName, PlayMode mode) {
    state_->WaitUntilOpen();
    state_->Play(state_->LoadOrAlert(fileName), mode);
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
