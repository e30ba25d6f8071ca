#include "lsp/TextEdits.h"

#include <algorithm>

namespace {

// The lines of a text with their breaks (CR LF, LF or a lone CR); a text ending in a break has
// no empty last line.
std::vector<std::string_view> SplitKeepingBreaks(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(text.substr(begin, i + 1 - begin));
        begin = i + 1;
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

using Lines = std::vector<std::string_view>;

void Replace(std::vector<LineEdit>& edits, const Lines& after, std::size_t oldBegin,
             std::size_t oldEnd, std::size_t newBegin, std::size_t newEnd) {
    LineEdit edit{oldBegin, oldEnd, {}};
    for (std::size_t i = newBegin; i < newEnd; ++i) edit.text.append(after[i]);
    if (!edits.empty() && edits.back().endLine == oldBegin) {
        edits.back().endLine = oldEnd;
        edits.back().text += edit.text;
        return;
    }
    edits.push_back(std::move(edit));
}

} // namespace

std::vector<LineEdit> LineEdits(std::string_view before, std::string_view after) {
    const Lines a = SplitKeepingBreaks(before);
    const Lines b = SplitKeepingBreaks(after);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::size_t aEnd = a.size() - tail;
    const std::size_t bEnd = b.size() - tail;
    std::vector<LineEdit> edits;
    if (head == aEnd && head == bEnd) return edits;

    auto nonBlank = [](const Lines& lines, std::size_t from, std::size_t to) {
        std::vector<std::size_t> found;
        for (std::size_t i = from; i < to; ++i)
            if (!IsBlank(lines[i])) found.push_back(i);
        return found;
    };
    const auto anchorsA = nonBlank(a, head, aEnd);
    const auto anchorsB = nonBlank(b, head, bEnd);
    if (anchorsA.size() != anchorsB.size()) {
        Replace(edits, b, head, aEnd, head, bEnd);
        return edits;
    }
    // Each blank run before an anchor, then the anchor itself, then the run after the last one.
    std::size_t i = head, j = head;
    auto span = [&](std::size_t aTo, std::size_t bTo) {
        const bool same =
            aTo - i == bTo - j && std::equal(a.begin() + static_cast<std::ptrdiff_t>(i),
                                             a.begin() + static_cast<std::ptrdiff_t>(aTo),
                                             b.begin() + static_cast<std::ptrdiff_t>(j));
        if (!same) Replace(edits, b, i, aTo, j, bTo);
        i = aTo;
        j = bTo;
    };
    for (std::size_t k = 0; k < anchorsA.size(); ++k) {
        span(anchorsA[k], anchorsB[k]);
        span(anchorsA[k] + 1, anchorsB[k] + 1);
    }
    span(aEnd, bEnd);
    return edits;
}
