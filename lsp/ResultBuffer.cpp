#include "lsp/ResultBuffer.h"

#include <algorithm>
#include <cstring>

void ResultBuffer::Prepare(std::size_t bytes) {
    ready_.assign(bytes, '\0');
    prepared_.store(true, std::memory_order_release);
}

void ResultBuffer::Append(std::string_view piece) {
    if (!writing_) {
        if (!prepared_.load(std::memory_order_acquire)) {
            early_.append(piece);
            return;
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
    // A pass that was done before the memory was ready holds all of its result apart.
    if (!writing_) return std::move(early_);
    ready_.resize(used_);
    return std::move(ready_);
}
