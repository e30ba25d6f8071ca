// The lines the engine counts, placed in the protocol's positions. The engine breaks lines at LF
// (CR LF included) only; the protocol breaks them at a lone CR too, so one engine line may span
// several protocol lines, and the engine's line numbers cannot be sent as they are.
#pragma once

#include "format/Format.h"
#include "lsp/Position.h"

#include <string_view>
#include <vector>

class EngineLines {
  public:
    EngineLines(std::string_view text, const LineIndex& index, PositionEncoding encoding);
    std::size_t Count() const { return spans_.size(); }
    // The position of byte column of engine line line (both clamped to the text).
    Position At(std::size_t line, std::size_t column) const;
    // The position of the end of the line's bytes, before its break.
    Position End(std::size_t line) const;
    // The engine line, from 0, of a byte offset.
    std::size_t LineOf(std::size_t offset) const;

  private:
    const LineIndex& index_;
    PositionEncoding encoding_;
    std::vector<LineSpan> spans_;
};
