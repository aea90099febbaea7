#include "raytrace/sidebyside.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrix {

void sideBySide(int threads, size_t count, const std::function<void(size_t)>& job)
{
    std::atomic<size_t> next{0};
    std::mutex failed;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (size_t k = next++; k < count; k = next++) {
                job(k);
            }
        } catch (...) {
            next = count;
            const std::lock_guard<std::mutex> lock(failed);
            failure = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    const size_t wanted = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count);
    for (size_t i = 1; i < wanted; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : workers) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace kestrix
