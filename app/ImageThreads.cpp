#include "app/ImageThreads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <memory>

namespace lember {

namespace {

// A part of an image's scaling needs little stack; the pool's threads need not reserve the
// system's default of 8 MiB each of the address space.
constexpr unsigned kStackBytes = 512 * 1024;

} // namespace

int reserveImageThreads(int wanted, std::chrono::milliseconds limit) {
    QThreadPool* pool = QThreadPool::globalInstance();
    wanted = std::max(wanted, 1);
    pool->setExpiryTimeout(-1);
    pool->setStackSize(kStackBytes);
    pool->setMaxThreadCount(wanted);
    // Each task holds its thread until all have started, so that every task gets a thread of its
    // own. Shared, since a task whose thread was refused never runs and one that runs late may
    // outlive this call.
    struct Gate {
        QSemaphore started;
        QSemaphore release;
    };
    const auto gate = std::make_shared<Gate>();
    for (int i = 0; i < wanted; ++i) {
        pool->start([gate] {
            gate->started.release();
            gate->release.acquire();
        });
    }
    int got = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got < wanted) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !gate->started.tryAcquire(1, static_cast<int>(left.count()))) {
            break;
        }
        ++got;
    }
    gate->release.release(wanted);
    // Threads the system refused still count as busy in the pool, so it starts no more in their
    // place and hands every task to the threads that run.
    return got;
}

} // namespace lember
