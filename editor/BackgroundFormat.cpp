/*
 * Runs a format pass as a job on the worker thread and passes its result to the caller through a
 * queue. Run gathers the output into pieces and queues them under mutex_, and Next takes them out
 * in the same order. ready_ signals both a new piece and the end of the pass. Run sets done_ last,
 * together with error_ and same_, and the destructor sets stop_ and waits for done_.
 */
#include "editor/BackgroundFormat.h"

#include "editor/FormatWorker.h"

#include <algorithm>

BackgroundFormat::BackgroundFormat(std::string text, const FormatOptions& options, FormatMode mode,
                                   std::string eol, PassListener* listener, std::size_t pieceSize)
    : text_(std::move(text)) {
    PostFormatJob([this, options, mode, eol = std::move(eol), listener, pieceSize] {
        Run(options, mode, eol, listener, pieceSize);
    });
}

BackgroundFormat::~BackgroundFormat() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    // The job uses this object's members, so they must outlive it. A job still queued must also
    // get its turn, as only Run sets done_.
    ready_.wait(lock, [this] { return done_; });
}

void BackgroundFormat::Run(FormatOptions options, FormatMode mode, std::string eol,
                           PassListener* listener, std::size_t pieceSize) {
    std::exception_ptr error;
    std::string held;
    std::size_t at = 0; // where the result so far ends in the text, while it is the same
    bool same = true;
    // Hands over what is held; false when the pass is to stop.
    const auto hand = [this, &held] {
        const std::lock_guard lock(mutex_);
        if (stop_) return false;
        pieces_.push_back(std::move(held));
        ready_.notify_one();
        return true;
    };
    const auto sink = [&](std::string_view piece) {
        // While same holds, at cannot pass the end of text_, so compare does not throw. For
        // "ab\ncd" the pieces "ab\n" and "cd" are compared at 0 and 3.
        same = same && text_.compare(at, piece.size(), piece) == 0;
        at += piece.size();
        if (held.empty()) held.reserve(std::max(pieceSize, piece.size()));
        held += piece;
        if (held.size() < pieceSize) return true;
        const bool goOn = hand();
        // A moved-from string has no specified value, so it is emptied before gathering goes on.
        held = {};
        return goOn;
    };
    const auto givenUp = [this] {
        const std::lock_guard lock(mutex_);
        return stop_;
    };
    try {
        // A pass given up before the worker came to it does not start.
        if (!givenUp() && FormatTextTo(text_, options, mode, eol, sink, listener) && !held.empty())
            hand();
    } catch (...) {
        error = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    error_ = error;
    // The length check catches a result that is only the beginning of the text.
    same_ = !error && same && at == text_.size();
    done_ = true;
    ready_.notify_one();
}

bool BackgroundFormat::SameAsText() {
    const std::lock_guard lock(mutex_);
    return done_ && same_;
}

std::optional<std::string> BackgroundFormat::Next() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !pieces_.empty() || done_; });
    if (!pieces_.empty()) {
        std::string piece = std::move(pieces_.front());
        pieces_.pop_front();
        return piece;
    }
    // The exception is taken out as it is thrown, so a further call returns nullopt.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return std::nullopt;
}
