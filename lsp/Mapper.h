// The one place positions cross the protocol boundary: byte offsets into a document's text on
// this side, the client's line and character (UTF-8 bytes or UTF-16 units) on the other.
//
// The two count lines differently: the protocol ends a line at CR LF, LF or a lone CR, the engine
// at LF only (CR LF included), so one engine line may span several protocol lines. An engine line
// number therefore never goes to the client as it is: it becomes a byte offset, and the offset a
// position.
#pragma once

#include "format/Format.h"
#include "lsp/Position.h"
#include "lsp/RangeParams.h"

#include <optional>
#include <string_view>
#include <vector>

class Mapper {
  public:
    Mapper(std::string_view text, PositionEncoding encoding);
    // With the protocol's lines of text found already, as a document kept open has them.
    Mapper(std::string_view text, const LineIndex& lines, PositionEncoding encoding);
    Mapper(const Mapper&) = delete;
    Mapper& operator=(const Mapper&) = delete;

    // The protocol's lines of the text.
    const LineIndex& Lines() const { return *index_; }
    PositionEncoding Encoding() const { return encoding_; }

    // The position of a byte offset (clamped to the text).
    Position PositionOf(std::size_t offset) const { return index_->At(offset, encoding_); }
    // The byte offset of a position; a column past the line's end is its end, a line past the
    // last is the end of the text.
    std::size_t OffsetOf(const Position& position) const {
        return index_->Offset(position, encoding_);
    }
    // The byte offsets of a checked range (its start not after its end).
    ByteRange OffsetsOf(const Range& range) const;

    // Engine lines, counted from 0, as the engine's results name them.
    std::size_t EngineLineCount() const;
    // The engine line that holds a byte offset.
    std::size_t EngineLineOf(std::size_t offset) const;
    // The byte offset of byte column of engine line line (both clamped to the text), and of the
    // end of the line's bytes, before its break.
    std::size_t EngineOffset(std::size_t line, std::size_t column) const;
    std::size_t EngineLineEnd(std::size_t line) const;
    // Their positions.
    Position EngineAt(std::size_t line, std::size_t column) const {
        return PositionOf(EngineOffset(line, column));
    }
    Position EngineEnd(std::size_t line) const { return PositionOf(EngineLineEnd(line)); }

  private:
    PositionEncoding encoding_;
    std::string_view text_;
    std::optional<LineIndex> own_;
    const LineIndex* index_;
    bool sameLines_ = true;
    // The engine's lines, split only when a lone CR makes them differ from the protocol's and
    // an engine line is asked for.
    const std::vector<LineSpan>& Spans() const;
    mutable std::vector<LineSpan> spans_;
};
