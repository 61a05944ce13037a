/*
 * Plays through SDL's default output device under the shared audio lock, falling back to SDL's
 * silent driver when that fails. It zeroes each SDL buffer before the Render fills it. Each
 * openWithDriver attempt starts the audio subsystem itself and undoes that start when the device
 * is unusable, so audioInitialised_ is set only together with an open device; close() undoes both.
 * convert and the callback use the format in description_ from the last open.
 */
#include "sound/SdlOutputDevice.h"

#include "sound/ClipConversion.h"
#include "sound/SdlAudio.h"

#include <SDL.h>
#include <cstring>

namespace lember {

namespace {

constexpr int kPreferredRate = 44100;
constexpr int kPreferredChannels = 2;
// About 11.6 ms at 44100 Hz.
constexpr Uint16 kBufferFrames = 512;

} // namespace

SdlOutputDevice::~SdlOutputDevice() {
    close();
}

std::optional<OutputDevice::Description> SdlOutputDevice::open(Render render) {
    const std::lock_guard guard(sdlAudioLock());
    render_ = std::move(render);
    // Hints must be set before the subsystem starts to take effect.
    prepareSdlAudio();
    // The silent driver is tried only when the default fails; a device that opens with it still
    // plays nothing.
    if (!openWithDriver(nullptr) && !openWithDriver("dummy")) {
        return std::nullopt;
    }
    return description_;
}

bool SdlOutputDevice::openWithDriver(const char* driver) {
    if (driver != nullptr) {
        // Stronger than the SDL_AUDIODRIVER environment variable, which is what failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    // Each attempt counts one use of the subsystem, undone below on failure or by close through
    // releaseSdlAudio.
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver != nullptr) {
        // Reset at once so the override does not reach later starts, such as the microphone's or a
        // reopen's.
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
    wanted.callback = [](void* self, Uint8* stream, int length) {
        static_cast<SdlOutputDevice*>(self)->fill(stream, length);
    };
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
        // Lets go of this attempt's start, so the silent-driver attempt starts the subsystem
        // afresh under its hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    deviceId_ = id;
    audioInitialised_ = true;
    const char* name = SDL_GetCurrentAudioDriver();
    // The driver is "dummy" after the fallback, as Description expects; samples is the buffer in
    // frames.
    description_ = {name != nullptr ? name : "", obtained.freq, obtained.channels,
                    obtained.samples};
    SDL_PauseAudioDevice(deviceId_, 0);
    return true;
}

void SdlOutputDevice::close() {
    const std::lock_guard guard(sdlAudioLock());
    // The device goes before the subsystem, so no callback runs on stopped audio.
    if (deviceId_ != 0) {
        SDL_CloseAudioDevice(deviceId_);
        deviceId_ = 0;
    }
    if (audioInitialised_) {
        releaseSdlAudio();
        audioInitialised_ = false;
    }
}

// SDL stops a device whose sound server or card has gone, and feeds it on unheard.
bool SdlOutputDevice::lost() {
    // Only an open device can be lost.
    return deviceId_ != 0 && SDL_GetAudioDeviceStatus(deviceId_) == SDL_AUDIO_STOPPED;
}

Outcome<std::vector<float>, std::string> SdlOutputDevice::convert(const WaveClip& clip) {
    // The target format is whatever the last open obtained.
    auto samples = convertClip(clip, {description_.sampleRate, description_.channels});
    if (!samples) {
        return std::string("cannot be converted to the output's ") +
               std::to_string(description_.sampleRate) + " Hz, or would last longer than " +
               std::to_string(kMaxClipSeconds) + " seconds";
    }
    return std::move(*samples);
}

void SdlOutputDevice::leaveThread() {
    // Frees SDL's thread-local storage for the calling thread, which the player calls last on its
    // own thread.
    SDL_TLSCleanup();
}

void SdlOutputDevice::fill(std::uint8_t* stream, int length) {
    // SDL leaves what its buffer held before; `length` is in bytes.
    std::memset(stream, 0, static_cast<std::size_t>(length));
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(description_.channels);
    // 512 stereo frames arrive as 4096 bytes, and 4096 / (4 × 2) gives 512.
    render_(reinterpret_cast<float*>(stream),
            Frames{static_cast<std::size_t>(length) / frameBytes});
}

} // namespace lember
