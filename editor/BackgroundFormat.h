// A Format pass over a copy of a text on the worker thread (FormatWorker.h), its result taken
// piece by piece on the calling thread while the pass still runs, so that writing the result can
// overlap the pass.
#pragma once

#include "format/Format.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

class BackgroundFormat {
  public:
    // A listener is told of the lines on the worker thread; what it gathered is complete once
    // Next() has returned nullopt. The pieces are gathered on the worker to at least pieceSize
    // bytes each (all but the last), so that a caller that writes few large pieces does not
    // join them itself.
    BackgroundFormat(std::string text, const FormatOptions& options, FormatMode mode,
                     std::string eol, PassListener* listener = nullptr,
                     std::size_t pieceSize = kFormatPieceSize);
    // Ends a pass still running (its remaining pieces are dropped) and waits for it.
    ~BackgroundFormat();
    BackgroundFormat(const BackgroundFormat&) = delete;
    BackgroundFormat& operator=(const BackgroundFormat&) = delete;

    // The text being formatted (the copy the pass reads).
    const std::string& Text() const { return text_; }
    // The next piece of the result in order, waiting for it; nullopt after the last one.
    // Whatever the pass threw (the result too large, out of memory) is thrown here, after the
    // pieces that came before it.
    std::optional<std::string> Next();
    // Whether the result is the text itself, compared on the worker as the pieces came; known
    // once Next() has returned nullopt.
    bool SameAsText();

  private:
    void Run(FormatOptions options, FormatMode mode, std::string eol, PassListener* listener,
             std::size_t pieceSize);

    const std::string text_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> pieces_;
    bool done_ = false;
    bool same_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
};
