#include "app/ImageThreads.h"
#include "app/LemberApplication.h"
#include "app/StartupEnvironment.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Image work is split into at most this many parts at once; more threads would only cost the
// start.
constexpr int kMostImageThreads = 4;
// Far longer than a thread the system gives takes to run, even on a loaded machine.
constexpr std::chrono::milliseconds kThreadStartLimit{2000};

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The C library gives each thread that allocates a heap of its own, and reserves 64 MiB of
    // address space for each: three quarters of the program's address space went to them. Two
    // heaps serve a program whose threads allocate little, and leave a limit on the address space
    // (ulimit -v) room for what it draws.
    mallopt(M_ARENA_MAX, 2);
#endif
    const lember::StartupEnvironment environment = lember::prepareStartupEnvironment();
    std::unique_ptr<lember::LemberApplication> application;
    lember::startToolkit(environment, [&] {
        application = std::make_unique<lember::LemberApplication>(argc, argv);
    });
    const int wanted = std::clamp(QThread::idealThreadCount(), 1, kMostImageThreads);
    const int threads = lember::reserveImageThreads(wanted, kThreadStartLimit);
    if (threads == 0) {
        std::fputs("lember: the system gives the program no thread to draw with (a limit on its "
                   "threads or memory is reached)\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const int status = application->run();
    if (threads < wanted) {
        // The toolkit would wait, as the application ends, for the threads the system refused.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
