#pragma once

// What the SDL output and input devices share: SDL's audio subsystem, which is started and stopped
// for the whole process and counts its users, so that the speakers and the microphone can be open
// at once, each starting and stopping it in turn under one lock.

#include <mutex>

namespace lember {

// Held while a device starts, opens, closes or stops SDL's audio.
std::mutex& sdlAudioLock();

// Sets what SDL needs to know before its audio starts, and keeps the sound libraries it loads
// quiet on standard error. Under the lock.
void prepareSdlAudio();

// Lets one use of the audio subsystem go; the last use of SDL also frees what SDL keeps. Under the
// lock.
void releaseSdlAudio();

} // namespace lember
