/*
 * Starts Xvfb as a child process with -displayfd, so the server picks a free display number and
 * writes it into a pipe. The constructor blocks until that number has been read, then stores ":"
 * plus the number. The destructor sends SIGTERM and reaps the child.
 */
#include "tests/support/VirtualDisplay.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lember::test {
namespace {

constexpr int kStartTimeoutMs = 10000;

// Reads what Xvfb writes to its -displayfd pipe: the display number and a newline.
std::string readDisplayNumber(int fd) {
    std::string number;
    pollfd watch{fd, POLLIN, 0};
    // Reads until a newline arrives. Each poll waits up to 10 s, so a slow trickle can take longer
    // in total. A timeout, end of file or read error returns an empty string.
    while (number.empty() || number.back() != '\n') {
        if (poll(&watch, 1, kStartTimeoutMs) <= 0) {
            return {};
        }
        std::array<char, 16> chunk{};
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got <= 0) {
            return {};
        }
        number.append(chunk.data(), static_cast<std::size_t>(got));
    }
    number.pop_back();
    return number;
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    std::array<int, 2> pipeFds{};
    if (pipe(pipeFds.data()) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    server_ = fork();
    if (server_ < 0) {
        throw std::runtime_error("cannot fork for Xvfb");
    }
    if (server_ == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // If exec fails, the child exits with 127. Its end of the pipe closes with it, so the
        // parent's read sees end of file instead of waiting out the timeout.
        _exit(127);
    }
    // The parent must close its own write end. Otherwise the pipe would never reach end of file if
    // Xvfb died.
    close(pipeFds[1]);
    const std::string number = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ > 0) {
        kill(server_, SIGTERM);
        // Retries after EINTR, so the server is always reaped before the object is gone.
        while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace lember::test
