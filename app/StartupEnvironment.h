#pragma once

// What the program arranges for itself before the toolkit and the audio library start.
//
// The program writes nothing, but the libraries it starts create folders of their own when they
// find none: the sound server's client library (loaded by SDL, and by ALSA's sound server plugin)
// makes the per-user sound server folder while it looks for a server, and, without a runtime
// folder, a folder in the home configuration and one under /tmp, and, connected to a server, a
// cookie in the home configuration when the user has none; the toolkit makes
// /tmp/runtime-<user> when no runtime folder is named. Both are steered through their own
// environment variables, set for this process only, and only where they would otherwise write:
// on a desktop whose sound server runs, nothing is changed.
//
// Starting the toolkit also needs a display. When none can be opened the toolkit ends the
// process with an abort from inside the application object's constructor; the program says so in
// one line instead and exits with status 1.

#include <functional>

namespace lember {

struct StartupEnvironment {
    // No runtime folder exists for this user, so the toolkit's fallback would create one.
    bool withoutRuntimeFolder = false;
    // The per-user sound server folder is missing, so only the system-wide server is asked for.
    bool withoutUserSoundServer = false;
};

// Sets the environment variables that keep the libraries from writing, as described above, and
// says what it found. Variables the user has set are left as they are.
StartupEnvironment prepareStartupEnvironment();

// Runs `makeApplication`, which makes the application object. While it runs the toolkit's messages
// are held back, and handed on in order once it has returned; when the toolkit gives up because
// no display could be opened, the program prints one line on standard error and exits with
// status 1 instead.
void startToolkit(const StartupEnvironment& environment,
                  const std::function<void()>& makeApplication);

} // namespace lember
