/*
 * Spreads numbered pieces of work over threads that sleep between jobs. A job is published under
 * the mutex with a new generation number, which wakes the workers. run hands out indices and waits
 * for them, while launch returns at once and needs finish before its job object goes away. Both
 * waits end when the helping count is zero.
 */
#include "raytrace/sidebyside.h"

#include <algorithm>
#include <system_error>

namespace kestrix {

WorkerPool::WorkerPool(int threads)
{
    // Starts at 1 because the thread calling run works too: 4 threads means 3 workers.
    for (int i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // When no further thread can be had, the pool goes on with those it has.
            break;
        }
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) {
        t.join();
    }
}

void WorkerPool::run(size_t count, const std::function<void(size_t)>& job)
{
    if (workers_.empty() || count <= 1) {
        for (size_t i = 0; i < count; ++i) {
            job(i);
        }
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        failure_ = nullptr;
        ++generation_;
    }
    wake_.notify_all();
    take(job, count);
    // Every i is taken; the job closes once the workers that took some are done.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return helping_ == 0; });
    // A worker that wakes only after this finds no job and sleeps again.
    job_ = nullptr;
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void WorkerPool::launch(const std::function<void(size_t)>& job)
{
    if (workers_.empty()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        launched_ = &job;
        launchedNext_ = 0;
        ++generation_;
    }
    wake_.notify_all();
}

void WorkerPool::finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Cleared before the wait, so that a worker waking late cannot start a job the caller may then
    // destroy.
    launched_ = nullptr;
    done_.wait(lock, [this] { return helping_ == 0; });
}

void WorkerPool::take(const std::function<void(size_t)>& job, size_t count)
{
    try {
        for (size_t i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) {
            job(i);
        }
    } catch (...) {
        // Moves the counter to the end so that the other threads take no further index.
        next_ = count;
        const std::lock_guard<std::mutex> lock(mutex_);
        failure_ = std::current_exception();
    }
}

void WorkerPool::work()
{
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(size_t)>* job = nullptr;
        // The launched job's share, or the count of a job run by all.
        size_t count = 0;
        bool own = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) {
                return;
            }
            seen = generation_;
            if (launched_ != nullptr) {
                job = launched_;
                count = launchedNext_++;
                own = true;
            } else if (job_ != nullptr) {
                job = job_;
                count = count_;
            } else {
                continue;
            }
            // Counted under the lock that read the job pointer, so run and finish cannot see zero
            // in between.
            ++helping_;
        }
        if (own) {
            (*job)(count);
        } else {
            take(*job, count);
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            --helping_;
        }
        done_.notify_one();
    }
}

void sideBySide(int threads, size_t count, const std::function<void(size_t)>& job)
{
    // No more threads than items: 8 threads for 3 items gives two workers plus the caller.
    WorkerPool pool(
        static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count)));
    pool.run(count, job);
}

}  // namespace kestrix
