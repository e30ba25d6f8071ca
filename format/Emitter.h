// The emitter: writes the lines of a walk (LineWalk.h) as a Format pass writes them, with their
// indentation, the blank lines before them, their comments respaced and the lines joined, and
// hands the result on whole or in pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format/Format.h"
#include "format/FormatState.h"

struct WalkedLine;

// Told of every line of text a pass writes, with the line of the result it becomes (from 0), so
// that facts about the result come from the same walk as its bytes.
class PassListener {
  public:
    virtual ~PassListener() = default;
    virtual void Line(const WalkedLine& line, std::size_t resultLine) = 0;
    // Told of every line the walk takes, written or not, with the rule state after it.
    virtual void Walked(const WalkedLine&, const FormatState&) {}
};

// The pass over the lines of lines from the one that starts at begin to the one that ends at or
// after end, starting with state. Without a sink, result becomes the whole result; with one,
// result holds the lines not yet handed on and goes to the sink whenever a piece is full. Returns
// false when the sink ended the pass.
bool EmitPass(const SourceLines& lines, std::size_t begin, std::size_t end, FormatState state,
              const FormatOptions& options, FormatMode mode, std::string_view eol,
              std::string& result, const FormatSink* sink, PassListener* listener);
