#include "lsp/TextEdits.h"

#include <cstring>
#include <limits>

bool IsBlankLine(std::string_view line) {
    for (const char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

std::string_view LineStartingAt(std::string_view text, std::size_t at) {
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    const std::size_t end =
        lf ? std::size_t(static_cast<const char*>(lf) - text.data()) + 1 : text.size();
    return text.substr(at, end - at);
}

std::size_t NonBlankLines(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    for (std::size_t at = from; at < to;) {
        const std::string_view line = LineStartingAt(text.substr(0, to), at);
        count += !IsBlankLine(line);
        at += line.size();
    }
    return count;
}

namespace {

// The line of text that ends at end (end > 0), with its break.
std::string_view LineBefore(std::string_view text, std::size_t end) {
    std::size_t begin = end - 1;
    while (begin > 0 && text[begin - 1] != '\n') --begin;
    return text.substr(begin, end - begin);
}

// Joins the edits over the old text's bytes that meet, and hands each on once it is whole. The
// spans come in order, so an edit's new bytes are one run of the new text.
class EditList {
  public:
    EditList(std::string_view before, std::string_view after,
             const std::function<void(const LineEditView&)>& each)
        : before_(before), after_(after), each_(each) {}
    ~EditList() { Close(); }
    EditList(const EditList&) = delete;
    EditList& operator=(const EditList&) = delete;

    // Old bytes [i, iEnd) become new bytes [j, jEnd), whole lines each, unless they are the same.
    void Span(std::size_t i, std::size_t iEnd, std::size_t j, std::size_t jEnd) {
        if (before_.substr(i, iEnd - i) == after_.substr(j, jEnd - j)) return;
        if (open_ && end_ == i) {
            end_ = iEnd;
            newEnd_ = jEnd;
            return;
        }
        Close();
        begin_ = i;
        end_ = iEnd;
        newBegin_ = j;
        newEnd_ = jEnd;
        open_ = true;
    }
    void Close() {
        if (open_) each_({begin_, end_, after_.substr(newBegin_, newEnd_ - newBegin_)});
        open_ = false;
    }

  private:
    std::string_view before_;
    std::string_view after_;
    const std::function<void(const LineEditView&)>& each_;
    std::size_t begin_ = 0, end_ = 0;       // the old bytes of the edit not yet handed on
    std::size_t newBegin_ = 0, newEnd_ = 0; // and its new ones
    bool open_ = false;
};

} // namespace

LineEditMiddle FindLineEditMiddle(std::string_view before, std::string_view after) {
    // The lines the two share at their start, then at their end, as byte offsets: nothing is
    // held per line.
    LineEditMiddle m;
    while (m.head < before.size() && m.headB < after.size()) {
        const std::string_view line = LineStartingAt(before, m.head);
        if (LineStartingAt(after, m.headB) != line) break;
        m.head += line.size();
        m.headB += line.size();
    }
    m.aEnd = before.size();
    m.bEnd = after.size();
    while (m.aEnd > m.head && m.bEnd > m.headB) {
        const std::string_view line = LineBefore(before, m.aEnd);
        if (LineBefore(after, m.bEnd) != line) break;
        m.aEnd -= line.size();
        m.bEnd -= line.size();
    }
    return m;
}

void ForEachPairedLineEdit(std::string_view before, std::string_view after,
                           const LineEditMiddle& part,
                           const std::function<void(const LineEditView&)>& each) {
    EditList edits(before, after, each);
    // The blank run before each paired line, the line itself, then the run after the last one.
    const std::size_t aEnd = part.aEnd, bEnd = part.bEnd;
    const std::string_view a = before.substr(0, aEnd), b = after.substr(0, bEnd);
    std::size_t i = part.head, j = part.headB;
    for (;;) {
        std::size_t anchorA = i, anchorB = j;
        std::string_view lineA, lineB;
        while (anchorA < aEnd && IsBlankLine(lineA = LineStartingAt(a, anchorA)))
            anchorA += lineA.size();
        while (anchorB < bEnd && IsBlankLine(lineB = LineStartingAt(b, anchorB)))
            anchorB += lineB.size();
        if (anchorA == aEnd || anchorB == bEnd) break;
        edits.Span(i, anchorA, j, anchorB);
        edits.Span(anchorA, anchorA + lineA.size(), anchorB, anchorB + lineB.size());
        i = anchorA + lineA.size();
        j = anchorB + lineB.size();
    }
    edits.Span(i, aEnd, j, bEnd);
}

void ForEachLineEdit(std::string_view before, std::string_view after,
                     const std::function<void(const LineEditView&)>& each) {
    const LineEditMiddle middle = FindLineEditMiddle(before, after);
    if (NonBlankLines(before, middle.head, middle.aEnd) !=
        NonBlankLines(after, middle.headB, middle.bEnd)) {
        EditList edits(before, after, each);
        edits.Span(middle.head, middle.aEnd, middle.headB, middle.bEnd);
        return;
    }
    ForEachPairedLineEdit(before, after, middle, each);
}

std::vector<LineEdit> LineEdits(std::string_view before, std::string_view after) {
    std::vector<LineEdit> edits;
    ForEachLineEdit(before, after, [&](const LineEditView& edit) {
        edits.push_back({edit.begin, edit.end, std::string(edit.text)});
    });
    return edits;
}

bool HeldEdits::Fit(std::string_view before, std::string_view after) {
    constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
    return before.size() <= kMost && after.size() <= kMost;
}

HeldEdits::HeldEdits(std::string_view before, std::string_view after) : after_(after) {
    const auto held = [](std::size_t at) { return static_cast<std::uint32_t>(at); };
    ForEachLineEdit(before, after, [&](const LineEditView& edit) {
        if (blocks_.empty() || blocks_.back().size() == kBlock) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlock);
        }
        const std::size_t newBegin = static_cast<std::size_t>(edit.text.data() - after.data());
        blocks_.back().push_back(
            {held(edit.begin), held(edit.end), held(newBegin), held(newBegin + edit.text.size())});
    });
}

void HeldEdits::ForEach(const std::function<void(const LineEditView&)>& each) const {
    for (const auto& block : blocks_)
        for (const Edit& edit : block)
            each({edit.begin, edit.end, after_.substr(edit.newBegin, edit.newEnd - edit.newBegin)});
}
