#include "editor/BackgroundFormat.h"

BackgroundFormat::BackgroundFormat(std::string text, const FormatOptions& options, FormatMode mode,
                                   std::string eol, PassListener* listener)
    : text_(std::move(text)), worker_([this, options, mode, eol = std::move(eol), listener] {
          Run(options, mode, eol, listener);
      }) {}

BackgroundFormat::~BackgroundFormat() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    worker_.join();
}

void BackgroundFormat::Run(FormatOptions options, FormatMode mode, std::string eol,
                           PassListener* listener) {
    std::exception_ptr error;
    try {
        FormatTextTo(
            text_, options, mode, eol,
            [this](std::string_view piece) {
                std::string copy(piece);
                const std::lock_guard lock(mutex_);
                if (stop_) return false;
                pieces_.push_back(std::move(copy));
                ready_.notify_one();
                return true;
            },
            listener);
    } catch (...) {
        error = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    error_ = error;
    done_ = true;
    ready_.notify_one();
}

std::optional<std::string> BackgroundFormat::Next() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !pieces_.empty() || done_; });
    if (!pieces_.empty()) {
        std::string piece = std::move(pieces_.front());
        pieces_.pop_front();
        return piece;
    }
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return std::nullopt;
}
