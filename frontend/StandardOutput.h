// Standard output as one run writes to it.
#pragma once

#include <string>
#include <string_view>

// Every byte goes to standard output until a write fails; that first failure is kept and
// everything after it is dropped, so the run reports it once and goes on with its other work.
// Small writes are gathered and go out together; Flush sends what is gathered (before a message
// goes to standard error, so that the two keep their order, and at the end).
class StandardOutput {
  public:
    ~StandardOutput() { Flush(); }
    // False once standard output has failed.
    bool Write(std::string_view bytes);
    bool Flush();
    // errno of the first failure, or 0.
    int Error() const { return error_; }

  private:
    int error_ = 0;
    bool widened_ = false;
    std::string gathered_;
};

// Tells on standard error that standard output failed with errno code.
void ReportStandardOutputFailure(int code);
