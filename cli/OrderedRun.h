// Runs independent jobs on worker threads while more are still being added, and hands their
// results on in the order the jobs were added.
#pragma once

#include "cli/ProcessInput.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class OrderedRun {
  public:
    using Job = std::function<ItemResult()>;
    using Emit = std::function<void(ItemResult&)>;

    // Finished results not yet handed on are held up to about this many bytes; past it the
    // workers take no new job until the results before theirs are handed on, so one slow job
    // does not stop the others but finished output does not pile up either.
    static constexpr std::size_t kHeldBytes = std::size_t{64} << 20;

    // emit gets every result strictly in job order, one call at a time: on the worker that
    // finished the result next in turn (it goes on with those after it that are finished), so
    // that the thread that adds the jobs only adds them. With one thread or fewer every job
    // runs inside Add, on the calling thread.
    OrderedRun(unsigned threads, Emit emit);
    ~OrderedRun();
    OrderedRun(const OrderedRun&) = delete;
    OrderedRun& operator=(const OrderedRun&) = delete;

    // Adds the next job.
    void Add(Job job);
    // No more jobs: waits until every result is handed on.
    void Finish();

  private:
    static constexpr std::size_t kBatch = 16;

    void Work();
    void Publish();
    // Hands on the finished results in order, lock held on entry and on return; does nothing
    // while another thread does it.
    void HandOn(std::unique_lock<std::mutex>& lock);

    Emit emit_;
    bool serial_;
    std::size_t threads_;
    std::mutex mutex_;
    std::condition_variable wakeWorker_;
    std::condition_variable allHandedOn_;
    std::vector<Job> batch_;                     // added, not yet given to the workers
    std::deque<Job> jobs_;                       // added, not yet taken
    std::deque<std::optional<ItemResult>> done_; // finished, not yet handed on
    std::size_t next_ = 0;                       // next job to take
    std::size_t emitted_ = 0;                    // jobs handed on
    std::size_t held_ = 0;                       // bytes of finished results not yet handed on
    unsigned idle_ = 0;                          // workers waiting for a job
    bool handingOn_ = false;                     // a thread is in HandOn
    bool finished_ = false;                      // no more jobs come
    std::vector<std::jthread> pool_;
};
