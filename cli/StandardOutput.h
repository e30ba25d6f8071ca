// Standard output as one run writes to it.
#pragma once

#include <string_view>

// Every byte goes to standard output until a write fails; that first failure is kept and
// everything after it is dropped, so the run reports it once and goes on with its other work.
class StandardOutput {
  public:
    // False once standard output has failed.
    bool Write(std::string_view bytes);
    // errno of the first failure, or 0.
    int Error() const { return error_; }

  private:
    int error_ = 0;
    bool widened_ = false;
};
