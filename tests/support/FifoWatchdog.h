// For tests of code that must never open a FIFO: a blocked open would hang the test for good.
// Once the patience has run out, the watchdog keeps opening the FIFO for writing and closing it
// again, so that an open waiting for a writer returns and its read sees the end; Fired() then
// tells the test that something waited on the FIFO (or took that long).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FifoWatchdog {
  public:
    FifoWatchdog(std::string fifo, std::chrono::milliseconds patience)
        : fifo_(std::move(fifo)), patience_(patience), thread_([this] { Watch(); }) {}
    ~FifoWatchdog() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool Fired() const { return fired_; }

  private:
    void Watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, patience_, [this] { return stop_; })) return;
        fired_ = true;
        do {
            // Fails with ENXIO while no reader has the FIFO open.
            const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) close(fd);
        } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; }));
    }

    const std::string fifo_;
    const std::chrono::milliseconds patience_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> fired_ = false;
    std::thread thread_; // last: starts once everything above is there
};
