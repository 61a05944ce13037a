// The program's player as its own process, against sound servers and cards that misbehave: its
// requests and its exit stay bounded, and the audio library says nothing on standard error.

#include "tests/sound/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The parent's environment, which is copied into the probe's.
extern char** environ;

namespace lember {
namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// What the probe printed and when it ended.
struct ProbeRun {
    // Everything the probe wrote to standard output and standard error, gathered while the run
    // lasts.
    std::string out;
    std::string err;
    // Set only on the first read after "closing\n" appears, so its precision is about the 20 ms
    // poll interval.
    std::optional<Clock::time_point> closing; // when it said it was closing the player
    // Left empty when the probe outlives the deadline and is killed.
    std::optional<Clock::time_point> ended;
    int status = 0;
};

// Runs the probe in `folder` with the environment changed by `set`; gives up, killing it, after
// `limit`.
ProbeRun runProbe(const std::filesystem::path& folder,
                  const std::map<std::string, std::string>& set, std::chrono::seconds limit) {
    // Copies each variable whose name is not in `set`, then appends those in `set`, so every
    // overridden name appears exactly once.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (set.count(variable.substr(0, variable.find('='))) == 0) {
            environment.push_back(variable);
        }
    }
    for (const auto& [name, value] : set) {
        environment.push_back(name);
        environment.back().append("=").append(value);
    }
    // The pointers point into the strings of `environment`. That vector must not change, and must
    // stay alive, until posix_spawn has returned.
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and standard error go to the write ends of the pipes, and it
    // closes the read ends, which only the parent needs.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const std::string directory = folder.string();
    // A glibc extension that starts the child in `folder`, which contains no sound files.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::string program = LEMBER_SOUND_EXIT_PROBE;
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write ends. Otherwise read never sees end of file, and the loop
    // below runs on until the deadline.
    close(out[1]);
    close(err[1]);
    ProbeRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start the probe: " << std::strerror(spawned);
        close(out[0]);
        close(err[0]);
        return run;
    }

    const Clock::time_point deadline = Clock::now() + limit;
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    // Reads until both streams reach end of file or the deadline passes. A poll that times out or
    // fails just tries again.
    while (open > 0 && Clock::now() < deadline) {
        if (poll(streams, 2, 20) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            // End of file or a read error closes that stream and takes it out of the count.
            if (got <= 0) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
            if (i == 0 && !run.closing && run.out.find("closing\n") != std::string::npos) {
                run.closing = Clock::now();
            }
        }
    }
    // Waits for exit, checking every 2 ms, against the same deadline the reads used. A probe still
    // running at the deadline is killed and then reaped with a blocking waitpid.
    while (Clock::now() < deadline) {
        if (waitpid(child, &run.status, WNOHANG) == child) {
            run.ended = Clock::now();
            break;
        }
        usleep(2000);
    }
    if (!run.ended) {
        kill(child, SIGKILL);
        waitpid(child, &run.status, 0);
    }
    for (const pollfd& stream : streams) {
        if (stream.fd >= 0) {
            close(stream.fd);
        }
    }
    return run;
}

// Parses the number that follows "request ", for example "request 0.35" gives 0.35. It gives -1
// when that word is missing, which fails the check of at least zero.
double requestSeconds(const ProbeRun& run) {
    const auto at = run.out.find("request ");
    return at == std::string::npos ? -1.0 : std::stod(run.out.substr(at + 8));
}

TEST(SoundServer, OneThatAcceptsAndNeverAnswersHoldsNeitherTheRequestNorTheExit) {
    TempFolder root;
    const std::string socketPath = (root.path() / "pulse").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also fit the closing zero; value-initialising address already supplies it,
    // because copy writes at most one byte fewer than the field.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    // Connections complete into the backlog and are never taken: the server never answers.
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 16), 0);

    // PULSE_SERVER points the audio client at this socket, and SDL_AUDIODRIVER makes SDL use that
    // client.
    const ProbeRun run = runProbe(
        root.path(), {{"PULSE_SERVER", "unix:" + socketPath}, {"SDL_AUDIODRIVER", "pulseaudio"}},
        std::chrono::seconds(40));
    close(server);
    ASSERT_TRUE(run.closing) << "the probe never got to closing; it printed: " << run.out
                             << run.err;
    ASSERT_TRUE(run.ended) << "the probe did not end";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
    // The wait for the file and the alert's own length, both bounded.
    EXPECT_GE(requestSeconds(run), 0.0);
    EXPECT_LT(requestSeconds(run), 2.0);
    // Closing the player must take less than a second, even though the server never replies.
    EXPECT_LT(secondsBetween(*run.closing, *run.ended), 1.0);
}

TEST(SoundServer, WithNoSoundCardTheAudioLibrarySaysNothing) {
    TempFolder root;
    // ALSA_CARD names a card that does not exist, so opening the device fails. Standard error must
    // still stay empty.
    const ProbeRun run =
        runProbe(root.path(), {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "lember-no-card"}},
                 std::chrono::seconds(40));
    ASSERT_TRUE(run.ended) << "the probe did not end";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace lember
