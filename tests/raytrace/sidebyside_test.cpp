#include "raytrace/sidebyside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kestrix {
namespace {

TEST(WorkerPool, RunDoesEveryIndexOnceAndPassesAFailureOn)
{
    WorkerPool pool(4);
    std::vector<std::atomic<int>> done(1000);
    pool.run(done.size(), [&](size_t i) { ++done[i]; });
    for (const std::atomic<int>& d : done) {
        EXPECT_EQ(d.load(), 1);
    }
    EXPECT_THROW(pool.run(100,
                          [](size_t i) {
                              if (i == 37) {
                                  throw std::runtime_error("no");
                              }
                          }),
                 std::runtime_error);
    // Still usable afterwards.
    std::atomic<size_t> sum{0};
    pool.run(10, [&](size_t i) { sum += i; });
    EXPECT_EQ(sum.load(), 45u);
}

// The launched job keeps the set-up's threads: each worker takes one share of its own, the
// calling thread none, and finish() returns once those that took one are done.
TEST(WorkerPool, LaunchGivesEachWorkerOneShareAndFinishWaitsForThem)
{
    WorkerPool pool(4);
    ASSERT_EQ(pool.threads(), 4);
    std::mutex mutex;
    std::set<size_t> shares;
    std::set<std::thread::id> threads;
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    std::atomic<int> returned{0};
    const std::function<void(size_t)> job = [&](size_t k) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            shares.insert(k);
            threads.insert(std::this_thread::get_id());
        }
        ++running;
        while (!release) {
            std::this_thread::yield();
        }
        ++returned;
    };
    pool.launch(job);
    // launch() returns at once; the workers wake and wait inside the job.
    while (running < 3) {
        std::this_thread::yield();
    }
    EXPECT_EQ(returned.load(), 0);
    release = true;
    pool.finish();
    EXPECT_EQ(returned.load(), 3);
    EXPECT_EQ(shares, (std::set<size_t>{0, 1, 2}));
    EXPECT_EQ(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);

    // Jobs run by all work again afterwards.
    std::atomic<int> count{0};
    pool.run(50, [&](size_t) { ++count; });
    EXPECT_EQ(count.load(), 50);
}

}  // namespace
}  // namespace kestrix
