/*
 * Walks an edit script once and prints the hunks found beforehand. Between calls the writer rests
 * on a step that needs a line of the new text, or at the script's end: the constructor moves it to
 * the first such step, and each Line handles one step, then passes the removals that follow. The
 * old text is read forward only, through one shared offset, so each kept or removed line must be
 * taken exactly once. Output gathers in a buffer until it is large enough or Finish is called.
 */
#include "cli/DiffWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kContext = 3;

// The end of the hunk whose first change is at change: it runs on while the next change is at
// most two contexts of kept lines away, then takes one context more.
std::size_t HunkEnd(const std::vector<Edit>& script, std::size_t change) {
    const std::size_t n = script.size();
    std::size_t end = change;
    for (;;) {
        while (end < n && script[end] != Edit::Keep) ++end;
        // For a change ending at step 11, six kept steps put next at 17 and the hunk runs on; with
        // seven, next is 18 and the hunk ends at 14.
        std::size_t next = end;
        while (next < n && script[next] == Edit::Keep) ++next;
        if (next == n || next - end > 2 * kContext) return std::min(n, end + kContext);
        end = next;
    }
}

void AppendNumber(std::string& out, std::size_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void AppendRange(std::string& out, std::size_t start, std::size_t count) {
    // An empty range names the line before it, as diff and patch expect.
    AppendNumber(out, count == 0 ? start : start + 1);
    if (count != 1) {
        out += ',';
        AppendNumber(out, count);
    }
}

} // namespace

DiffWriter::DiffWriter(std::string_view path, std::string_view before,
                       const std::vector<Edit>& script, const FormatSink& sink)
    : before_(before), script_(script), sink_(sink) {
    FindHunks();
    piece_.reserve(kDiffPieceSize);
    piece_.append("--- ").append(path).append("\n+++ ").append(path).append("\n");
    Removals();
}

void DiffWriter::FindHunks() {
    // Positions in before and the new text of script[i], advanced while walking forward.
    std::size_t i = 0, ai = 0, bi = 0;
    auto step = [&](std::size_t to) {
        for (; i < to; ++i) {
            if (script_[i] != Edit::Add) ++ai;
            if (script_[i] != Edit::Remove) ++bi;
        }
    };
    const std::size_t n = script_.size();
    for (;;) {
        std::size_t change = i;
        while (change < n && script_[change] == Edit::Keep) ++change;
        if (change == n) break;
        const std::size_t end = HunkEnd(script_, change);
        // The smaller value matters only for a first change near the top: a change at step 1
        // starts its hunk at step 0. Later hunks have at least four kept steps before them.
        step(change - std::min(kContext, change - i));
        Hunk hunk{i, end, ai, 0, bi, 0};
        const std::size_t a0 = ai, b0 = bi;
        step(end);
        hunk.countA = ai - a0;
        hunk.countB = bi - b0;
        hunks_.push_back(hunk);
    }
}

void DiffWriter::Enter() {
    if (hunk_ >= hunks_.size() || step_ != hunks_[hunk_].first) return;
    const Hunk& hunk = hunks_[hunk_];
    piece_.append("@@ -");
    AppendRange(piece_, hunk.startA, hunk.countA);
    piece_.append(" +");
    AppendRange(piece_, hunk.startB, hunk.countB);
    piece_.append(" @@\n");
}

void DiffWriter::Leave() {
    if (hunk_ < hunks_.size() && step_ == hunks_[hunk_].end) ++hunk_;
}

std::string_view DiffWriter::OldLine() {
    const char* at = before_.data() + oldAt_;
    const std::size_t left = before_.size() - oldAt_;
    const void* lf = std::memchr(at, '\n', left);
    const std::size_t size = lf ? std::size_t(static_cast<const char*>(lf) - at) + 1 : left;
    oldAt_ += size;
    return {at, size};
}

void DiffWriter::Removals() {
    const std::size_t n = script_.size();
    while (step_ < n) {
        Enter();
        // A run of changes prints its removed lines first, as diff does.
        if (step_ >= runEnd_ && script_[step_] != Edit::Keep) {
            // For Add, Remove, Add the scan prints the removed line at the first step and sets
            // runEnd_ to 3, so reaching the Remove later only passes it and does not print it
            // again.
            for (runEnd_ = step_; runEnd_ < n && script_[runEnd_] != Edit::Keep; ++runEnd_)
                if (script_[runEnd_] == Edit::Remove) Append('-', OldLine());
        }
        if (script_[step_] != Edit::Remove) return;
        ++step_;
        Leave();
    }
}

bool DiffWriter::Line(std::string_view line) {
    if (!open_ || step_ >= script_.size()) return open_;
    if (script_[step_] == Edit::Keep) {
        // Taken outside the hunks too, since skipping it would leave oldAt_ behind the script and
        // print wrong lines later.
        const std::string_view old = OldLine();
        if (InHunk()) Append(' ', old);
    } else if (InHunk()) {
        Append('+', line);
    }
    ++step_;
    Leave();
    Removals();
    return open_;
}

bool DiffWriter::Finish() {
    Send();
    return open_;
}

void DiffWriter::Append(char mark, std::string_view line) {
    piece_ += mark;
    // A line this long goes to the sink directly instead of being copied; what is buffered, its
    // mark included, must go first to keep the order.
    if (line.size() >= kDiffPieceSize) {
        Send();
        if (open_) open_ = sink_(line);
    } else {
        piece_.append(line);
    }
    if (!line.ends_with('\n')) piece_.append("\n\\ No newline at end of file\n");
    if (piece_.size() >= kDiffPieceSize) Send();
}

void DiffWriter::Send() {
    if (open_ && !piece_.empty()) open_ = sink_(piece_);
    // Cleared even after the sink has refused, so that the buffer does not keep growing.
    piece_.clear();
}
