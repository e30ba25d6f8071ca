#include "lsp/ResultBuffer.h"

#include <algorithm>
#include <cstring>
#include <exception>

void ResultBuffer::Prepare() {
    if (!claimed_.exchange(true)) Make();
}

void ResultBuffer::Make() {
    // Without the memory the result grows as it comes; the pass never waits for memory that
    // will not come.
    try {
        ready_.assign(bytes_, '\0');
    } catch (const std::exception&) {
        std::string().swap(ready_);
    }
    prepared_.store(true, std::memory_order_release);
    prepared_.notify_all();
}

void ResultBuffer::Append(std::string_view piece) {
    if (!writing_) {
        if (!prepared_.load(std::memory_order_acquire)) {
            if (early_.size() + piece.size() <= earlyBytes_) {
                early_.append(piece);
                return;
            }
            if (!claimed_.exchange(true))
                Make();
            else
                prepared_.wait(false, std::memory_order_acquire);
        }
        writing_ = true;
        Place(early_);
        std::string().swap(early_);
    }
    Place(piece);
}

void ResultBuffer::Place(std::string_view piece) {
    // A result longer than the memory made ready grows as a string grows.
    if (used_ + piece.size() > ready_.size())
        ready_.resize(std::max(used_ + piece.size(), ready_.size() + ready_.size() / 2));
    std::memcpy(ready_.data() + used_, piece.data(), piece.size());
    used_ += piece.size();
}

std::string ResultBuffer::Take() {
    // A pass of a few MB may be done before the memory is ready: its result is held apart.
    if (!writing_) return std::move(early_);
    ready_.resize(used_);
    return std::move(ready_);
}
