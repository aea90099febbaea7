#pragma once

// Work shared out over a few threads for the render's set-up.

#include <cstddef>
#include <functional>

namespace kestrix {

// Runs job(k) for every k below count on up to `threads` threads (the calling one among them),
// each taking the next k. A job's failure stops the others from taking more and is thrown
// again here once every thread has stopped; threads that cannot be started leave their share
// to the others.
void sideBySide(int threads, size_t count, const std::function<void(size_t)>& job);

}  // namespace kestrix
