// The result of a large document's pass, written into memory another thread makes ready while
// the pass runs: the pass's thread then does not stop for the system to give it each fresh page.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

class ResultBuffer {
  public:
    // On the other thread: the memory for a result of about bytes, every page of it touched.
    void Prepare(std::size_t bytes);
    // On the pass's thread: the next piece of the result. The pieces that come before the memory
    // is ready are held apart and moved into it once it is.
    void Append(std::string_view piece);
    // Once both threads are done: the result.
    std::string Take();

  private:
    void Place(std::string_view piece);

    std::string ready_;
    std::atomic<bool> prepared_{false};
    std::string early_;
    std::size_t used_ = 0;
    bool writing_ = false; // the pass writes into ready_
};
