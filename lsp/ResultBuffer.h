// The result of a large document's pass, written into memory another thread makes ready while
// the pass runs: the pass's thread then does not stop for the system to give it each fresh page.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

class ResultBuffer {
  public:
    // For a result of about bytes, of which at most early are held apart.
    explicit ResultBuffer(std::size_t bytes, std::size_t early = kEarlyBytes)
        : bytes_(bytes), earlyBytes_(early) {}
    // On the other thread: the memory, every page of it touched. Nothing when the pass's thread
    // has made it already.
    void Prepare();
    // On the pass's thread: the next piece of the result. The first pieces, up to early bytes,
    // are held apart until the memory is ready; past them the pass waits for it, or makes it itself
    // when the other thread has not started on it.
    void Append(std::string_view piece);
    // Once both threads are done: the result.
    std::string Take();

    static constexpr std::size_t kEarlyBytes = std::size_t{4} << 20;

  private:
    void Make();
    void Place(std::string_view piece);

    std::size_t bytes_;
    std::size_t earlyBytes_;
    std::string ready_;
    std::atomic<bool> claimed_{false}; // a thread makes ready_
    std::atomic<bool> prepared_{false};
    std::string early_;
    std::size_t used_ = 0;
    bool writing_ = false; // the pass writes into ready_
};
