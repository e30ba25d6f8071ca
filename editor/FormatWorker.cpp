/*
 * Runs posted jobs one after another on a single thread. Post adds to the queue under mutex_ and
 * wakes Serve, which takes the oldest job and runs it unlocked, so posting never waits for a
 * running job to finish.
 */
#include "editor/FormatWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

class FormatWorker {
  public:
    FormatWorker() = default;
    FormatWorker(const FormatWorker&) = delete;
    FormatWorker& operator=(const FormatWorker&) = delete;
    // At exit: every job posted has been waited for by its poster, so the thread is idle.
    ~FormatWorker() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        ready_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    void Post(std::function<void()> job) {
        const std::lock_guard lock(mutex_);
        // Starting the thread before queuing leaves the queue unchanged if the start throws.
        if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
        jobs_.push_back(std::move(job));
        ready_.notify_one();
    }

  private:
    void Serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            // Jobs still queued at quit_ are run first; the loop ends only on an empty queue.
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            // An exception that leaves a job would terminate the program.
            job();
            // Frees what the job captured before the lock is taken again.
            job = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace

void PostFormatJob(std::function<void()> job) {
    static FormatWorker worker;
    worker.Post(std::move(job));
}
