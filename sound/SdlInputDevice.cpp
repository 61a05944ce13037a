/*
 * Drives SDL's capture devices: it starts SDL's audio once per object, lists the microphones with
 * the default first, and opens one in mono float, handing each buffer to the Capture.
 * microphones() and open() both start audio through startAudio() under the shared lock, and
 * audioStarted_ records success so the destructor releases SDL's audio only when this object
 * started it. close() stops the callbacks; the destructor closes before it releases.
 */
#include "sound/SdlInputDevice.h"

#include "sound/SdlAudio.h"
#include "sound/WaveFile.h"

#include <SDL.h>
#include <algorithm>
#include <string_view>

namespace lember {

namespace {

// Only a request: SDL_AUDIO_ALLOW_FREQUENCY_CHANGE lets the device keep its own rate.
constexpr int kPreferredRate = 48000;
// About 11 ms at that rate: the first frames reach the take that soon after the device starts.
constexpr Uint16 kBufferFrames = 512;

// The name SDL gives its default microphone, where the driver says which it is.
std::string defaultMicrophone() {
    char* name = nullptr;
    SDL_AudioSpec format{};
    // The last argument asks for a capture device. A failure or no name gives an empty string,
    // which callers treat as no default.
    if (SDL_GetDefaultAudioInfo(&name, &format, 1) != 0 || name == nullptr) {
        return {};
    }
    std::string result(name);
    // SDL allocated the name; it is freed once copied.
    SDL_free(name);
    return result;
}

// SDL's silent driver records silence from a microphone it makes up: for the studio that is none.
bool silentDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr && std::string_view(driver) == "dummy";
}

std::string sdlError() {
    const char* error = SDL_GetError();
    // An empty SDL error becomes a readable reason instead of an empty clause.
    return error != nullptr && *error != '\0' ? std::string(error) : std::string("no reason given");
}

} // namespace

SdlInputDevice::~SdlInputDevice() {
    // Closed before the lock is taken here, since close() takes the same non-recursive lock
    // itself.
    close();
    const std::lock_guard guard(sdlAudioLock());
    if (audioStarted_) {
        releaseSdlAudio();
    }
}

bool SdlInputDevice::startAudio() {
    if (!audioStarted_) {
        prepareSdlAudio();
        // A failed start leaves the flag false, so the next listing or open prepares and tries
        // again.
        audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return audioStarted_;
}

std::vector<std::string> SdlInputDevice::microphones() {
    const std::lock_guard guard(sdlAudioLock());
    if (!startAudio()) {
        return {};
    }
    std::vector<std::string> names;
    // The silent driver lists nothing, so the studio sees no microphone.
    const int count = silentDriver() ? 0 : SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1); name != nullptr) {
            names.emplace_back(name);
        }
    }
    // The default first, where the driver names one it also lists.
    const std::string preferred = defaultMicrophone();
    if (const auto found = std::find(names.begin(), names.end(), preferred);
        !preferred.empty() && found != names.end()) {
        // Moves the default to the front and keeps the rest in order: [A, B, C] with default C
        // becomes [C, A, B].
        std::rotate(names.begin(), found, found + 1);
    }
    return names;
}

Outcome<InputDevice::Description, std::string> SdlInputDevice::open(const std::string& microphone,
                                                                    Capture capture) {
    const std::lock_guard guard(sdlAudioLock());
    // Only one microphone is open per object at a time.
    if (deviceId_ != 0) {
        return std::string("the microphone is open already");
    }
    if (!startAudio()) {
        return "the sound service does not start: " + sdlError();
    }
    if (silentDriver()) {
        return std::string("the sound service is SDL's silent driver, which has no microphone");
    }
    // Stored before the device exists, so deliver finds it when the callbacks start.
    capture_ = std::move(capture);

    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    // A lambda with no captures converts to SDL's C callback; the object travels through userdata.
    wanted.callback = [](void* self, Uint8* stream, int length) {
        static_cast<SdlInputDevice*>(self)->deliver(stream, length);
    };
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(microphone.empty() ? nullptr : microphone.c_str(), 1, &wanted,
                            &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        std::string reason = sdlError();
        return (microphone.empty() ? std::string("the default microphone")
                                   : "the microphone " + microphone) +
               " does not open: " + reason;
    }
    // Only the rate may change, but every field is checked: a rate outside what a wave clip may
    // hold closes the device again.
    if (obtained.freq < kMinWaveSampleRate || obtained.freq > kMaxWaveSampleRate ||
        obtained.channels < 1 || obtained.format != AUDIO_F32SYS) {
        SDL_CloseAudioDevice(id);
        return "the microphone records at " + std::to_string(obtained.freq) +
               " Hz, which no take can keep";
    }
    deviceId_ = id;
    // For the default, the name is asked of SDL and may be empty.
    description_ = {microphone.empty() ? defaultMicrophone() : microphone, obtained.freq,
                    obtained.channels};
    // SDL opens devices paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(deviceId_, 0);
    return description_;
}

void SdlInputDevice::close() {
    const std::lock_guard guard(sdlAudioLock());
    if (deviceId_ == 0) {
        return;
    }
    // Waits for a callback in progress; none comes after it.
    SDL_CloseAudioDevice(deviceId_);
    deviceId_ = 0;
}

void SdlInputDevice::deliver(const std::uint8_t* stream, int length) {
    // Bytes become frames: 512 mono frames arrive as 2048 bytes, and 2048 / (4 × 1) gives 512.
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(description_.channels);
    capture_(reinterpret_cast<const float*>(stream),
             OutputDevice::Frames{static_cast<std::size_t>(length) / frameBytes});
}

} // namespace lember
