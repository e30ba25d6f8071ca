// One input through the engine, with the command line's own rules around it.
#pragma once

#include "frontend/FrontEndOptions.h"

#include <optional>
#include <string>
#include <string_view>

// Whole-document Format, or with a range only the bytes of those lines, formatted in context (as
// they sit in the input, with the whole input's line ending), with the engine's final-line-break
// rule on (FormatOptions::KeepFinalLineBreak). The result goes to sink in pieces as the pass makes
// it (see FormatTextTo); returns false when sink ended the pass.
// A listener hears the pass over the whole input (Emitter.h); it hears nothing of a range.
bool FormatInputTo(std::string_view input, const FormatOptions& options,
                   const std::optional<LineRange>& lines, const FormatSink& sink,
                   PassListener* listener = nullptr);

// The same result built whole.
std::string FormatInput(std::string_view input, const FormatOptions& options,
                        const std::optional<LineRange>& lines, PassListener* listener = nullptr);

// Compares a result handed on in pieces with the input, piece by piece.
class SameAsInput {
  public:
    explicit SameAsInput(std::string_view input) : input_(input) {}
    // Takes the next piece; false from the first piece that differs on.
    bool Take(std::string_view piece);
    // Every piece so far matched the input; at the end: the result is the input.
    bool Same() const { return same_; }
    bool SameToTheEnd() const { return same_ && matched_ == input_.size(); }
    // The bytes of the input the result matched before it differed.
    std::string_view MatchedPrefix() const { return input_.substr(0, matched_); }

  private:
    std::string_view input_;
    std::size_t matched_ = 0;
    bool same_ = true;
};
