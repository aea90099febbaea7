#pragma once

// Work shared out over a few threads for the render's set-up.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrix {

// Runs jobs on a fixed set of threads: run(n, job) calls job(i) for every i below n, on the
// calling thread and on the workers that wake in time to help; it returns as soon as every i
// is done, without waiting for a worker that has not joined in. A job's failure stops the
// others from taking more and is thrown again by run. Threads that cannot be started leave
// their share to the others. A render's set-up shares one pool between its stages, so that
// its threads start once.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    void run(size_t count, const std::function<void(size_t)>& job);

    // Hands the workers (not the calling thread) one long job each, job(k) with k below
    // threads() - 1, and returns at once, so that work after the set-up keeps the set-up's
    // threads. No other job may be run until finish() has returned. A worker that has not
    // woken by then never takes its share: the job must not rely on every k being run.
    void launch(const std::function<void(size_t)>& job);
    // Waits for the workers that took a share of the launched job to return from it.
    void finish();

private:
    void take(const std::function<void(size_t)>& job, size_t count);
    void work();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* job_ = nullptr;
    const std::function<void(size_t)>* launched_ = nullptr;
    size_t count_ = 0;
    size_t launchedNext_ = 0;
    std::atomic<size_t> next_{0};
    // Workers inside the open job.
    size_t helping_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
    std::exception_ptr failure_;
};

// Runs job(k) for every k below count on the pool's threads (the calling one among them).
inline void sideBySide(WorkerPool& pool, size_t count, const std::function<void(size_t)>& job)
{
    pool.run(count, job);
}

// The same on a pool of up to `threads` threads of its own.
void sideBySide(int threads, size_t count, const std::function<void(size_t)>& job);

}  // namespace kestrix
