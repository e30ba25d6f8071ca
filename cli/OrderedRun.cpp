#include "cli/OrderedRun.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

void RunInOrder(std::size_t count, unsigned threads,
                const std::function<ItemResult(std::size_t)>& work,
                const std::function<void(ItemResult&)>& emit) {
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            ItemResult result = work(i);
            emit(result);
        }
        return;
    }

    const std::size_t workers = std::min<std::size_t>(threads, count);
    const std::size_t window = 2 * workers; // jobs taken but not yet emitted, at most
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<ItemResult>> done(count);
    std::size_t next = 0;    // next job to take
    std::size_t emitted = 0; // jobs handed to emit

    auto worker = [&] {
        for (;;) {
            std::size_t job;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return next >= count || next < emitted + window; });
                if (next >= count) return;
                job = next++;
            }
            ItemResult result = work(job);
            {
                std::lock_guard lock(mutex);
                done[job] = std::move(result);
            }
            changed.notify_all();
        }
    };
    std::vector<std::jthread> pool;
    for (std::size_t t = 0; t < workers; ++t) pool.emplace_back(worker);

    for (std::size_t job = 0; job < count; ++job) {
        ItemResult result;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done[job].has_value(); });
            result = std::move(*done[job]);
            done[job].reset();
            emitted = job + 1;
        }
        changed.notify_all();
        emit(result);
    }
}
