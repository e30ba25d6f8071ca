// Positions as the protocol counts them: line, and a column in UTF-8 bytes or UTF-16 code units.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

enum class PositionEncoding { Utf8, Utf16 };

struct Position {
    std::size_t line = 0;
    std::size_t character = 0;
};

// Where each line of a text starts; a line ends at CR LF, LF or a lone CR, as the protocol
// counts lines.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    // The index of text, which the index's text became by a change of the bytes [begin, begin +
    // removed) into inserted bytes: only the starts the change can move are found again.
    void Update(std::string_view text, std::size_t begin, std::size_t removed,
                std::size_t inserted);
    std::size_t Count() const { return starts_.size(); }
    // The byte offset of a position; a column past the line's end is its end, a line past the
    // last is the end of the text.
    std::size_t Offset(const Position& position, PositionEncoding encoding) const;
    // The position of a byte offset (at a line start or inside a line).
    Position At(std::size_t offset, PositionEncoding encoding) const;
    // The line's bytes without its break, and the offset it starts at.
    std::string_view Line(std::size_t line) const;
    std::size_t Start(std::size_t line) const { return starts_[line]; }
    // The line that holds a byte offset (clamped to the text).
    std::size_t LineOf(std::size_t offset) const;
    // Some line ends at a lone CR (after Update: did, or does).
    bool HasLoneCr() const { return loneCr_; }
    const std::vector<std::size_t>& Starts() const { return starts_; }

  private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
    bool loneCr_ = false;
};

// LineIndex(text).Offset(position, encoding), found by reading only the lines up to position's.
std::size_t OffsetOfPosition(std::string_view text, const Position& position,
                             PositionEncoding encoding);

// The columns of a line's first bytes, and the byte a column falls on (a column inside a
// character falls on the character's end).
std::size_t ColumnOf(std::string_view line, std::size_t bytes, PositionEncoding encoding);
std::size_t BytesOfColumn(std::string_view line, std::size_t column, PositionEncoding encoding);
