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

namespace {

// The pieces of ParallelInOrder: made on the threads, at most window ahead of the one taken
// last, and taken in order on the caller's thread.
class InOrderPieces {
  public:
    using Make = std::function<void(std::size_t, std::string&)>;
    InOrderPieces(std::size_t count, std::size_t window, const Make& make)
        : count_(count), window_(std::max<std::size_t>(window, 1)), make_(make), made_(count) {}

    // A thread's loop: the next piece not yet begun, until all are begun or the work stops.
    void MakeAll() {
        std::unique_lock lock(mutex_);
        while (WaitForRoom(lock)) {
            const std::size_t k = next_++;
            std::string piece = Spare();
            lock.unlock();
            std::exception_ptr error;
            try {
                piece.clear();
                make_(k, piece);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error) {
                if (!failure_) failure_ = error;
                stop_ = true;
            } else {
                made_[k] = std::move(piece);
            }
            changed_.notify_all();
        }
    }

    // Piece k, once made; with no thread at work, made here. A thread's exception is thrown.
    std::string Take(std::size_t k, bool alone) {
        std::string piece;
        {
            std::unique_lock lock(mutex_);
            if (alone) {
                // No thread could be started: the pieces are made here, one by one.
                lock.unlock();
                make_(k, piece);
                return piece;
            }
            changed_.wait(lock, [&] { return made_[k] || failure_; });
            if (!made_[k]) std::rethrow_exception(failure_);
            piece = std::move(*made_[k]);
            made_[k].reset();
            taken_ = k + 1;
        }
        changed_.notify_all();
        return piece;
    }

    // A piece handed on, its memory to be made into again.
    void GiveBack(std::string piece) {
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(piece));
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
    }

  private:
    bool WaitForRoom(std::unique_lock<std::mutex>& lock) {
        changed_.wait(lock, [&] { return stop_ || next_ == count_ || next_ < taken_ + window_; });
        return !stop_ && next_ < count_;
    }
    std::string Spare() {
        if (spare_.empty()) return {};
        std::string piece = std::move(spare_.back());
        spare_.pop_back();
        return piece;
    }

    const std::size_t count_, window_;
    const Make& make_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<std::string>> made_;
    std::vector<std::string> spare_; // strings taken, to be made into again
    std::size_t next_ = 0, taken_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
};

} // namespace

void ParallelInOrder(std::size_t count, std::size_t window,
                     const std::function<void(std::size_t, std::string&)>& make,
                     const std::function<void(std::string&)>& take) {
    InOrderPieces pieces(count, window, make);
    Threads threads;
    threads.Start(std::min(count, std::max<std::size_t>(WorkerCount() - 1, 1)),
                  [&pieces] { pieces.MakeAll(); });
    const auto stopAll = [&] {
        pieces.Stop();
        threads.Join();
    };
    try {
        const bool alone = threads.Count() == 0;
        for (std::size_t k = 0; k < count; ++k) {
            std::string piece = pieces.Take(k, alone);
            take(piece);
            pieces.GiveBack(std::move(piece));
        }
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
}
