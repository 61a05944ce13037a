#include "sound/SdlAudio.h"

#include "content/Program.h"

#include <SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace lember {

namespace {

#ifdef __linux__
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own complaints to standard error, eight lines of them when there is no sound
// card, before SDL moves on to another driver. SDL loads the library by name at run time; loaded
// here first, the same copy keeps a handler that says nothing. The library stays loaded.
void silenceAlsa() {
    static const bool silenced = [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        const auto setHandler =
            reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        return setHandler != nullptr && setHandler(&ignoreAlsaMessage) == 0;
    }();
    static_cast<void>(silenced);
}
#else
void silenceAlsa() {}
#endif

} // namespace

std::mutex& sdlAudioLock() {
    static std::mutex lock;
    return lock;
}

void prepareSdlAudio() {
    // Without this SDL takes over SIGINT and SIGTERM, and the program could no longer be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, program::kName);
    silenceAlsa();
}

void releaseSdlAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The program uses SDL for nothing else; once no part of it is in use, SDL_Quit also frees the
    // hints set above.
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();
    }
}

} // namespace lember
