#include "lsp/TextEdits.h"

#include "frontend/LineDiff.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string_view>;

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::vector<std::size_t> NonBlank(const Lines& lines, std::size_t from, std::size_t to) {
    std::vector<std::size_t> found;
    for (std::size_t i = from; i < to; ++i)
        if (!IsBlank(lines[i])) found.push_back(i);
    return found;
}

// Collects the edits over the old text's lines, joining those that meet.
class EditList {
  public:
    EditList(std::string_view before, const Lines& a, const Lines& b)
        : before_(before), a_(a), b_(b) {}

    // Old lines [i, iEnd) become new lines [j, jEnd), unless they are the same.
    void Span(std::size_t i, std::size_t iEnd, std::size_t j, std::size_t jEnd) {
        if (iEnd - i == jEnd - j &&
            std::equal(a_.begin() + Signed(i), a_.begin() + Signed(iEnd), b_.begin() + Signed(j)))
            return;
        const std::size_t begin = Offset(i);
        if (edits_.empty() || edits_.back().end != begin) edits_.push_back({begin, begin, {}});
        edits_.back().end = Offset(iEnd);
        for (std::size_t k = j; k < jEnd; ++k) edits_.back().text.append(b_[k]);
    }
    std::vector<LineEdit> Take() { return std::move(edits_); }

  private:
    static std::ptrdiff_t Signed(std::size_t n) { return static_cast<std::ptrdiff_t>(n); }
    std::size_t Offset(std::size_t line) const {
        return line < a_.size() ? static_cast<std::size_t>(a_[line].data() - before_.data())
                                : before_.size();
    }

    std::string_view before_;
    const Lines& a_;
    const Lines& b_;
    std::vector<LineEdit> edits_;
};

} // namespace

std::vector<LineEdit> LineEdits(std::string_view before, std::string_view after) {
    const Lines a = SplitKeepingBreaks(before);
    const Lines b = SplitKeepingBreaks(after);
    const auto [head, tail] = FindCommonEnds(a, b);
    const std::size_t aEnd = a.size() - tail;
    const std::size_t bEnd = b.size() - tail;
    EditList edits(before, a, b);
    const auto anchorsA = NonBlank(a, head, aEnd);
    const auto anchorsB = NonBlank(b, head, bEnd);
    if (anchorsA.size() != anchorsB.size()) {
        edits.Span(head, aEnd, head, bEnd);
        return edits.Take();
    }
    // The blank run before each paired line, the line itself, then the run after the last one.
    std::size_t i = head, j = head;
    for (std::size_t k = 0; k < anchorsA.size(); ++k) {
        edits.Span(i, anchorsA[k], j, anchorsB[k]);
        edits.Span(anchorsA[k], anchorsA[k] + 1, anchorsB[k], anchorsB[k] + 1);
        i = anchorsA[k] + 1;
        j = anchorsB[k] + 1;
    }
    edits.Span(i, aEnd, j, bEnd);
    return edits.Take();
}
