#include "cli/OrderedRun.h"

#include "fileio/MappedFile.h"
#include "fileio/NativeHandle.h"

#include <algorithm>

namespace {

std::size_t Weight(const ItemResult& result) {
    return sizeof(ItemResult) + result.out.size() + result.err.size();
}

} // namespace

OrderedRun::OrderedRun(unsigned threads, Emit emit)
    : emit_(std::move(emit)), serial_(threads <= 1), threads_(std::max(threads, 1u)) {
    if (serial_) return;
    for (unsigned t = 0; t < threads; ++t) pool_.emplace_back([this] { Work(); });
}

OrderedRun::~OrderedRun() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    wakeWorker_.notify_all();
}

void OrderedRun::Work() {
    // Every descriptor a job opens is closed by the job, on this worker: the workers' opens and
    // closes need not wait on each other for the process's one table.
    UseOwnDescriptorTable();
    // The files this worker reads share one buffer, one after another.
    const ThreadReadBuffer reading;
    std::vector<Job> taken;
    std::vector<ItemResult> results;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The job next in turn to be handed on is always taken, whatever is held.
        ++idle_;
        wakeWorker_.wait(lock, [&] {
            return (finished_ && jobs_.empty()) ||
                   (!jobs_.empty() && (held_ <= kHeldBytes || next_ == emitted_));
        });
        --idle_;
        if (jobs_.empty()) return;
        // A share of what waits, so that small jobs cost one lock for several of them while
        // every worker still gets some.
        const std::size_t first = next_;
        const std::size_t share =
            held_ <= kHeldBytes ? std::clamp<std::size_t>(jobs_.size() / threads_, 1, kBatch) : 1;
        for (std::size_t k = 0; k < share; ++k) {
            taken.push_back(std::move(jobs_.front()));
            jobs_.pop_front();
        }
        next_ += share;
        // One more worker for what is left: the thread that adds jobs wakes one at most.
        const bool more = !jobs_.empty() && idle_ > 0;
        lock.unlock();
        if (more) wakeWorker_.notify_one();
        for (Job& job : taken) {
            results.push_back(job());
            job = nullptr;
        }
        taken.clear();
        lock.lock();
        for (std::size_t k = 0; k < results.size(); ++k) {
            held_ += Weight(results[k]);
            done_[first + k - emitted_] = std::move(results[k]);
        }
        results.clear();
        if (first == emitted_) HandOn(lock);
    }
}

void OrderedRun::Add(Job job) {
    if (serial_) {
        ItemResult result = job();
        emit_(result);
        return;
    }
    // Jobs go to the workers a batch at a time: one lock for many jobs when they are small.
    batch_.push_back(std::move(job));
    if (batch_.size() >= kBatch) Publish();
}

void OrderedRun::Publish() {
    if (batch_.empty()) return;
    bool wake;
    {
        std::lock_guard lock(mutex_);
        for (Job& job : batch_) jobs_.push_back(std::move(job));
        done_.resize(done_.size() + batch_.size());
        wake = idle_ > 0;
    }
    batch_.clear();
    // One worker: it wakes the next one while jobs are left, so that waking them costs the
    // thread that walks the folders one call a batch at most.
    if (wake) wakeWorker_.notify_one();
}

void OrderedRun::Finish() {
    if (serial_) return;
    Publish();
    std::unique_lock lock(mutex_);
    finished_ = true;
    wakeWorker_.notify_all();
    allHandedOn_.wait(lock, [&] { return done_.empty() && !handingOn_; });
}

void OrderedRun::HandOn(std::unique_lock<std::mutex>& lock) {
    if (handingOn_) return;
    handingOn_ = true;
    // Every finished result in turn is taken at once and handed on without the lock, so that the
    // workers that finish meanwhile are not kept waiting for it.
    std::vector<ItemResult> ready;
    while (!done_.empty() && done_.front()) {
        bool wasFull = held_ > kHeldBytes;
        while (!done_.empty() && done_.front()) {
            ready.push_back(std::move(*done_.front()));
            done_.pop_front();
            ++emitted_;
            held_ -= Weight(ready.back());
        }
        lock.unlock();
        if (wasFull) wakeWorker_.notify_all();
        for (ItemResult& result : ready) emit_(result);
        ready.clear();
        lock.lock();
    }
    handingOn_ = false;
    if (finished_ && done_.empty()) allHandedOn_.notify_all();
}
