#include "cli/UnifiedDiff.h"

#include "frontend/EditScript.h"
#include "frontend/LineTable.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t kContext = 3;

// Gathers the diff into pieces for the sink; stops taking bytes once the sink ended it.
class DiffOutput {
  public:
    explicit DiffOutput(const FormatSink& sink) : sink_(sink) { piece_.reserve(kDiffPieceSize); }

    void Append(std::string_view bytes) { piece_.append(bytes); }
    void Append(char c) { piece_ += c; }
    void AppendNumber(std::size_t n) {
        char digits[24];
        piece_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    }
    void AppendLine(char mark, std::string_view line) {
        piece_ += mark;
        if (line.size() >= kDiffPieceSize) {
            Send();
            if (open_) open_ = sink_(line);
        } else {
            piece_.append(line);
        }
        if (!line.ends_with('\n')) piece_.append("\n\\ No newline at end of file\n");
        if (piece_.size() >= kDiffPieceSize) Send();
    }
    bool Open() const { return open_; }
    // Sends what is gathered; false once the sink ended the diff.
    bool Send() {
        if (open_ && !piece_.empty()) open_ = sink_(piece_);
        piece_.clear();
        return open_;
    }

  private:
    const FormatSink& sink_;
    std::string piece_;
    bool open_ = true;
};

void AppendRange(DiffOutput& out, std::size_t start, std::size_t count) {
    // An empty range names the line before it, as diff and patch expect.
    out.AppendNumber(count == 0 ? start : start + 1);
    if (count != 1) {
        out.Append(',');
        out.AppendNumber(count);
    }
}

// The end of the hunk whose first change is at change: it runs on while the next change is at
// most two contexts of kept lines away, then takes one context more.
std::size_t HunkEnd(const std::vector<Edit>& script, std::size_t change) {
    const std::size_t n = script.size();
    std::size_t end = change;
    for (;;) {
        while (end < n && script[end] != Edit::Keep) ++end;
        std::size_t next = end;
        while (next < n && script[next] == Edit::Keep) ++next;
        if (next == n || next - end > 2 * kContext) return std::min(n, end + kContext);
        end = next;
    }
}

// The hunk of script[first, end), whose first lines are a[startA] and b[startB].
template <class Offset>
void WriteHunk(DiffOutput& out, const std::vector<Edit>& script, std::size_t first, std::size_t end,
               std::size_t startA, std::size_t startB, const LineTable<Offset>& a,
               const LineTable<Offset>& b) {
    std::size_t countA = 0, countB = 0;
    for (std::size_t k = first; k < end; ++k) {
        if (script[k] != Edit::Add) ++countA;
        if (script[k] != Edit::Remove) ++countB;
    }
    out.Append("@@ -");
    AppendRange(out, startA, countA);
    out.Append(" +");
    AppendRange(out, startB, countB);
    out.Append(" @@\n");
    for (std::size_t k = first, x = startA, y = startB; k < end; ++k) {
        if (script[k] == Edit::Add) {
            out.AppendLine('+', b[y++]);
            continue;
        }
        out.AppendLine(script[k] == Edit::Keep ? ' ' : '-', a[x++]);
        if (script[k] == Edit::Keep) ++y;
    }
}

template <class Offset>
bool DiffTo(std::string_view path, std::string_view before, std::string_view after,
            const FormatSink& sink) {
    const LineTable<Offset> a(before);
    const LineTable<Offset> b(after);
    auto script = EditScript(a, b);
    PutRemovalsFirst(script);

    DiffOutput out(sink);
    out.Append("--- ");
    out.Append(path);
    out.Append("\n+++ ");
    out.Append(path);
    out.Append('\n');
    // Positions in a and b of script[i], advanced while walking forward.
    std::size_t i = 0, ai = 0, bi = 0;
    auto step = [&](std::size_t to) {
        for (; i < to; ++i) {
            if (script[i] != Edit::Add) ++ai;
            if (script[i] != Edit::Remove) ++bi;
        }
    };
    const std::size_t n = script.size();
    while (out.Open()) {
        std::size_t change = i;
        while (change < n && script[change] == Edit::Keep) ++change;
        if (change == n) break;
        const std::size_t end = HunkEnd(script, change);
        step(change - std::min(kContext, change - i));
        WriteHunk(out, script, i, end, ai, bi, a, b);
        step(end);
    }
    return out.Send();
}

} // namespace

bool UnifiedDiffTo(std::string_view path, std::string_view before, std::string_view after,
                   const FormatSink& sink) {
    if (before == after) return true;
    if (LineTable<std::uint32_t>::Holds(before) && LineTable<std::uint32_t>::Holds(after))
        return DiffTo<std::uint32_t>(path, before, after, sink);
    return DiffTo<std::uint64_t>(path, before, after, sink);
}

std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after) {
    std::string out;
    UnifiedDiffTo(path, before, after, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}
