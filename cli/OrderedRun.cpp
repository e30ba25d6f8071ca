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
    for (;;) {
        Job job;
        std::size_t index;
        {
            std::unique_lock lock(mutex_);
            // The job the emitter waits for next is always taken, whatever is held.
            wakeWorker_.wait(lock, [&] {
                return (finished_ && jobs_.empty()) ||
                       (!jobs_.empty() && (held_ <= kHeldBytes || next_ == emitted_));
            });
            if (jobs_.empty()) return;
            index = next_++;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        ItemResult result = job();
        bool awaited;
        {
            std::lock_guard lock(mutex_);
            held_ += Weight(result);
            done_[index - emitted_] = std::move(result);
            awaited = index == emitted_;
        }
        // Only the result the emitter waits for wakes it.
        if (awaited) wakeEmitter_.notify_one();
    }
}

void OrderedRun::Add(Job job) {
    if (serial_) {
        ItemResult result = job();
        emit_(result);
        return;
    }
    // Jobs go to the workers a batch at a time: one wake-up for many jobs when they are small
    // and the workers wait for the walk.
    batch_.push_back(std::move(job));
    if (batch_.size() < kBatch) return;
    Publish();
    HandOn(false);
}

void OrderedRun::Publish() {
    if (batch_.empty()) return;
    const std::size_t count = batch_.size();
    {
        std::lock_guard lock(mutex_);
        for (Job& job : batch_) jobs_.push_back(std::move(job));
        done_.resize(done_.size() + count);
    }
    batch_.clear();
    if (count == 1)
        wakeWorker_.notify_one();
    else
        wakeWorker_.notify_all();
}

void OrderedRun::Finish() {
    if (serial_) return;
    Publish();
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    wakeWorker_.notify_all();
    HandOn(true);
}

void OrderedRun::HandOn(bool wait) {
    for (;;) {
        ItemResult result;
        bool wasFull;
        {
            std::unique_lock lock(mutex_);
            if (done_.empty()) return;
            if (!done_.front()) {
                if (!wait) return;
                wakeEmitter_.wait(lock, [&] { return done_.front().has_value(); });
            }
            result = std::move(*done_.front());
            done_.pop_front();
            ++emitted_;
            wasFull = held_ > kHeldBytes;
            held_ -= Weight(result);
        }
        if (wasFull) wakeWorker_.notify_one();
        emit_(result);
    }
}
