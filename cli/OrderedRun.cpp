#include "cli/OrderedRun.h"

namespace {

std::size_t Weight(const ItemResult& result) {
    return sizeof(ItemResult) + result.out.size() + result.err.size();
}

} // namespace

OrderedRun::OrderedRun(unsigned threads, Emit emit)
    : emit_(std::move(emit)), serial_(threads <= 1) {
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
        const std::size_t index = next_++;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        ItemResult result = job();
        job = nullptr;
        lock.lock();
        held_ += Weight(result);
        done_[index - emitted_] = std::move(result);
        if (index == emitted_) HandOn(lock);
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
    const std::size_t count = batch_.size();
    unsigned wake;
    {
        std::lock_guard lock(mutex_);
        for (Job& job : batch_) jobs_.push_back(std::move(job));
        done_.resize(done_.size() + count);
        wake = static_cast<unsigned>(std::min<std::size_t>(idle_, count));
    }
    batch_.clear();
    // Only as many workers as there are jobs for, of those that wait.
    for (unsigned w = 0; w < wake; ++w) wakeWorker_.notify_one();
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
    while (!done_.empty() && done_.front()) {
        ItemResult result = std::move(*done_.front());
        done_.pop_front();
        ++emitted_;
        const bool wasFull = held_ > kHeldBytes;
        held_ -= Weight(result);
        lock.unlock();
        if (wasFull) wakeWorker_.notify_all();
        emit_(result);
        lock.lock();
    }
    handingOn_ = false;
    if (finished_ && done_.empty()) allHandedOn_.notify_all();
}
