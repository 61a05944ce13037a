#include "app/StartupEnvironment.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lember {

namespace {

// The socket of the system-wide sound server, the one place the client library tries besides the
// per-user server when nothing else is configured.
constexpr char kSystemSoundServer[] = "/var/run/pulse/native";

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A runtime folder as the XDG rules want it: a real directory of this user's that only they
// may enter.
bool isPrivateFolder(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

std::string firstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The name the client library gives this machine: the systemd or D-Bus machine id, or the host
// name when there is neither.
std::string machineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = firstLine(path);
        if (!id.empty()) {
            return id;
        }
    }
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        return host;
    }
    return {};
}

// Whether the folder a per-user sound server keeps its socket in is there. The server makes it
// when it starts; without it no per-user server runs, and the client library would make the
// folder itself while it looks.
bool userSoundServerFolderExists() {
    if (const std::optional<std::string> runtime = environmentValue("XDG_RUNTIME_DIR")) {
        return isDirectory(*runtime + "/pulse");
    }
    // Without a runtime folder, a link in the sound server's configuration folder names a folder
    // under /tmp.
    const std::optional<std::string> home = environmentValue("HOME");
    std::string configuration;
    if (home && isDirectory(*home + "/.pulse")) {
        configuration = *home + "/.pulse";
    } else if (const std::optional<std::string> config = environmentValue("XDG_CONFIG_HOME")) {
        configuration = *config + "/pulse";
    } else if (home) {
        configuration = *home + "/.config/pulse";
    } else {
        return false;
    }
    const std::string id = machineId();
    return !id.empty() && isDirectory(configuration + "/" + id + "-runtime");
}

// Whether this user has a sound server cookie where the client library looks for one: in the
// sound server's configuration folder or, as older versions kept it, in the home.
bool soundServerCookieExists() {
    const std::optional<std::string> home = environmentValue("HOME");
    std::vector<std::string> places;
    if (const std::optional<std::string> config = environmentValue("XDG_CONFIG_HOME")) {
        places.push_back(*config + "/pulse/cookie");
    }
    if (home) {
        places.push_back(*home + "/.config/pulse/cookie");
        places.push_back(*home + "/.pulse-cookie");
    }
    for (const std::string& place : places) {
        if (access(place.c_str(), F_OK) == 0) {
            return true;
        }
    }
    return false;
}

// What the toolkit says while the application object is made, held until it is made.
struct HeldMessage {
    QtMsgType type = QtDebugMsg;
    std::optional<std::string> file;
    int line = 0;
    std::optional<std::string> function;
    std::optional<std::string> category;
    QString text;
};

std::optional<std::string> copied(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

const char* orNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

struct HeldMessages {
    std::mutex lock;
    std::vector<HeldMessage> messages;
    QtMessageHandler previous = nullptr;
};

HeldMessages& heldMessages() {
    static HeldMessages held;
    return held;
}

// The toolkit ends the process when no platform plugin starts, which on this system means that
// no display could be opened; every other fatal message keeps its ordinary course.
bool isNoDisplay(const QString& text) {
    return text.contains(QLatin1String("platform plugin"));
}

// Hands a message on to the handler that was there before, as the toolkit first gave it.
void handOn(QtMessageHandler handler, const HeldMessage& message) {
    const QMessageLogContext context(orNull(message.file), message.line, orNull(message.function),
                                     orNull(message.category));
    handler(message.type, context, message.text);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    HeldMessages& held = heldMessages();
    const std::lock_guard guard(held.lock);
    if (type != QtFatalMsg) {
        held.messages.push_back({type, copied(context.file), context.line, copied(context.function),
                                 copied(context.category), text});
        return;
    }
    if (isNoDisplay(text)) {
        std::fputs("lember: no display could be opened\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Any other fatal message comes out as it would have, after what was held before it; the
    // toolkit then ends the process.
    for (const HeldMessage& message : held.messages) {
        handOn(held.previous, message);
    }
    held.messages.clear();
    held.previous(type, context, text);
}

// Sets an environment variable for the time an object lives, then puts back what was there.
class TemporaryVariable {
public:
    TemporaryVariable(const char* name, const char* value)
        : name_(name), saved_(environmentValue(name)) {
        setenv(name, value, 1);
    }
    ~TemporaryVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    TemporaryVariable(const TemporaryVariable&) = delete;
    TemporaryVariable& operator=(const TemporaryVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

} // namespace

StartupEnvironment prepareStartupEnvironment() {
    StartupEnvironment found;
    const std::optional<std::string> runtime = environmentValue("XDG_RUNTIME_DIR");
    if (!runtime || runtime->front() != '/') {
        // Where the login manager keeps this user's runtime folder, when the variable that names
        // it has been lost (su, sudo, cron): using it is what a login session would do.
        const std::string own = "/run/user/" + std::to_string(geteuid());
        if (isPrivateFolder(own)) {
            setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
        } else {
            found.withoutRuntimeFolder = true;
        }
    }
    // A server named by the user is theirs to choose. Otherwise, with no per-user server, the
    // only one left to try is the system-wide one; naming it keeps the library from making the
    // per-user folders and from starting a server of its own.
    if (!environmentValue("PULSE_SERVER") && !environmentValue("PULSE_RUNTIME_PATH") &&
        !userSoundServerFolderExists()) {
        setenv("PULSE_SERVER", kSystemSoundServer, 1);
        found.withoutUserSoundServer = true;
    }
    // Connecting to a server, the client library reads this user's cookie, and writes a new one
    // into the home when there is none. A cookie file named by this variable is tried first, and
    // a device that reads zeros gives it a whole cookie with nothing to write. (An empty one would
    // not do: the library then makes a cookie and, unable to truncate the device, writes it into
    // the home after all.) A server on this machine knows the user by the socket's credentials
    // and needs no cookie; one that does would have made the cookie file when it started.
    if (!environmentValue("PULSE_COOKIE") && !soundServerCookieExists()) {
        setenv("PULSE_COOKIE", "/dev/zero", 1);
    }
    // SDL asks a sound server to hold no more than one buffer of the stream (512 frames, 12 ms),
    // and the server then shrinks its own output's latency to a quarter of that: any wait of the
    // player's thread longer than that, common on a busy machine, runs the stream dry, and a
    // letter is heard with gaps and skips of a few milliseconds. The client library takes a
    // stream's latency from this variable where the user has not set it, and SDL has no setting
    // of its own for it: the server then holds 50 ms, which rides out such waits, while a request
    // still sounds within a few hundredths of a second. Set here, before any thread starts, since
    // changing the environment while another thread reads it is not safe.
    setenv("PULSE_LATENCY_MSEC", "50", 0);
    return found;
}

void startToolkit(const StartupEnvironment& environment,
                  const std::function<void()>& makeApplication) {
    HeldMessages& held = heldMessages();
    held.previous = qInstallMessageHandler(holdMessage);
    {
        // Without a runtime folder the toolkit makes one under the temporary folder as it starts
        // (to look for a sandbox's marker file in it). Pointing the temporary folder at a device
        // while it starts makes that attempt fail without writing; its warnings about the
        // runtime folder are dropped, since they name that device.
        std::optional<TemporaryVariable> temporaryFolder;
        if (environment.withoutRuntimeFolder) {
            temporaryFolder.emplace("TMPDIR", "/dev/null");
        }
        makeApplication();
    }
    qInstallMessageHandler(held.previous);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard guard(held.lock);
        messages.swap(held.messages);
    }
    for (const HeldMessage& message : messages) {
        if (environment.withoutRuntimeFolder &&
            message.text.startsWith(QLatin1String("QStandardPaths:"))) {
            continue;
        }
        handOn(held.previous, message);
    }
}

} // namespace lember
