#pragma once

// The threads the toolkit draws large images with. Qt hands the parts of a large image's scaling
// and conversion to its global thread pool and waits for them; a pool thread that the system
// refuses to start (a limit on the process's threads or address space) leaves its part undone,
// and the window's thread waits for it for ever. So the program starts the pool's threads itself,
// before anything is drawn, keeps them for the whole run, and lets the pool start no others: the
// pool then only ever hands work to threads that exist.

#include <chrono>

namespace lember {

// Starts up to `wanted` pool threads and keeps them; returns how many the system gave, waiting at
// most `limit` for them to run. With none, large images cannot be drawn.
int reserveImageThreads(int wanted, std::chrono::milliseconds limit);

} // namespace lember
