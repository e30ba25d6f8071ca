/*
 * Turns the engine's line numbers and byte columns into protocol positions, using line spans split
 * once at construction. Line numbers carry over directly when both sides count equally many lines;
 * otherwise the position goes through a byte offset.
 */
#include "lsp/EngineLines.h"

#include <algorithm>

EngineLines::EngineLines(std::string_view text, const LineIndex& index, PositionEncoding encoding)
    : index_(index), encoding_(encoding), spans_(SplitLineSpans(text)) {}

Position EngineLines::At(std::size_t line, std::size_t column) const {
    line = std::min(line, spans_.size() - 1);
    const LineSpan& span = spans_[line];
    column = std::min(column, span.end - span.begin);
    // Without a lone CR the two count the same lines, and no search is needed.
    if (spans_.size() == index_.Count())
        return {line, ColumnOf(index_.Line(line), column, encoding_)};
    return index_.At(span.begin + column, encoding_);
}

Position EngineLines::End(std::size_t line) const {
    line = std::min(line, spans_.size() - 1);
    return At(line, spans_[line].end - spans_[line].begin);
}

std::size_t EngineLines::LineOf(std::size_t offset) const {
    const auto after =
        std::upper_bound(spans_.begin(), spans_.end(), offset,
                         [](std::size_t at, const LineSpan& span) { return at < span.begin; });
    return static_cast<std::size_t>(after - spans_.begin()) - 1;
}
