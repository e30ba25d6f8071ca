/*
 * Turns byte offsets into protocol positions and back through one LineIndex, built here or lent by
 * the caller. While the text holds no lone CR, engine lines are that index's lines; otherwise they
 * come from a second list, split on first use. The text and a lent index must outlive the object,
 * which keeps only a view and a pointer.
 */
#include "lsp/Mapper.h"

#include <algorithm>

// index_ points into own_ and sameLines_ reads through index_, so the three members must stay
// declared in that order.
Mapper::Mapper(std::string_view text, PositionEncoding encoding)
    // Each LF ends a line for both; only a lone CR adds a protocol line.
    : encoding_(encoding), text_(text), own_(std::in_place, text), index_(&*own_),
      sameLines_(!index_->HasLoneCr()) {}

Mapper::Mapper(std::string_view text, const LineIndex& lines, PositionEncoding encoding)
    : encoding_(encoding), text_(text), index_(&lines), sameLines_(!lines.HasLoneCr()) {}

const std::vector<LineSpan>& Mapper::Spans() const {
    if (spans_.empty()) spans_ = SplitLineSpans(text_);
    return spans_;
}

ByteRange Mapper::OffsetsOf(const Range& range) const {
    // OffsetOf is monotonic in the position, so a start not after the end stays so.
    return {OffsetOf(range.start), OffsetOf(range.end)};
}

std::size_t Mapper::EngineLineCount() const {
    return sameLines_ ? index_->Count() : Spans().size();
}

std::size_t Mapper::EngineLineOf(std::size_t offset) const {
    if (sameLines_) return index_->LineOf(offset);
    const auto& spans = Spans();
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), offset,
                         [](std::size_t at, const LineSpan& span) { return at < span.begin; });
    return static_cast<std::size_t>(after - spans.begin()) - 1;
}

std::size_t Mapper::EngineOffset(std::size_t line, std::size_t column) const {
    line = std::min(line, EngineLineCount() - 1);
    if (sameLines_) return index_->Start(line) + std::min(column, index_->Line(line).size());
    const LineSpan& span = Spans()[line];
    return span.begin + std::min(column, span.end - span.begin);
}

std::size_t Mapper::EngineLineEnd(std::size_t line) const {
    // The largest std::size_t as column is cut down to the line's length in EngineOffset.
    return EngineOffset(line, static_cast<std::size_t>(-1));
}
