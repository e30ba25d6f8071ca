#include "lsp/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Beyond this many threads the pieces are memory-bound and gain nothing.
constexpr std::size_t kMostWorkers = 16;

// Threads joined however the scope is left. A thread that cannot be started is left out: the
// threads started (or the caller alone) do the work.
class Threads {
  public:
    Threads() = default;
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
    ~Threads() { Join(); }
    void Start(std::size_t count, const std::function<void()>& body) {
        for (std::size_t k = 0; k < count; ++k) {
            try {
                threads_.emplace_back(body);
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    std::size_t Count() const { return threads_.size(); }
    void Join() {
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
    }

  private:
    std::vector<std::thread> threads_;
};

} // namespace

std::size_t WorkerCount() {
    const std::size_t cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores, 1, kMostWorkers);
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr first;
    std::mutex firstMutex;
    const auto body = [&] {
        for (std::size_t k; !failed && (k = next++) < count;) {
            try {
                work(k);
            } catch (...) {
                const std::lock_guard lock(firstMutex);
                if (!first) first = std::current_exception();
                failed = true;
            }
        }
    };
    {
        Threads threads;
        threads.Start(std::min(count, WorkerCount()) - std::min<std::size_t>(count, 1), body);
        body();
    }
    if (first) std::rethrow_exception(first);
}

void ParallelInOrder(std::size_t count, std::size_t window,
                     const std::function<void(std::size_t, std::string&)>& make,
                     const std::function<void(std::string&)>& take) {
    window = std::max<std::size_t>(window, 1);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<std::string>> made(count);
    std::vector<std::string> spare; // strings taken, to be made into again
    std::size_t next = 0, taken = 0;
    bool stop = false;
    std::exception_ptr failure;
    const auto body = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || next == count || next < taken + window; });
            if (stop || next == count) return;
            const std::size_t k = next++;
            std::string piece;
            if (!spare.empty()) {
                piece = std::move(spare.back());
                spare.pop_back();
            }
            lock.unlock();
            std::exception_ptr error;
            try {
                piece.clear();
                make(k, piece);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error) {
                if (!failure) failure = error;
                stop = true;
            } else {
                made[k] = std::move(piece);
            }
            changed.notify_all();
        }
    };
    Threads threads;
    threads.Start(std::min(count, std::max<std::size_t>(WorkerCount() - 1, 1)), body);
    const auto stopAll = [&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        threads.Join();
    };
    try {
        for (std::size_t k = 0; k < count; ++k) {
            std::string piece;
            {
                std::unique_lock lock(mutex);
                if (threads.Count() == 0) {
                    // No thread could be started: the pieces are made here, one by one.
                    lock.unlock();
                    make(k, piece);
                } else {
                    changed.wait(lock, [&] { return made[k] || failure; });
                    if (!made[k]) std::rethrow_exception(failure);
                    piece = std::move(*made[k]);
                    made[k].reset();
                    taken = k + 1;
                }
            }
            changed.notify_all();
            take(piece);
            const std::lock_guard lock(mutex);
            spare.push_back(std::move(piece));
        }
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
}
