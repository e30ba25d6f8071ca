// The block-structure rules: which indentation a line gets and how it changes the level.
#pragma once

#include <string>
#include <string_view>

#include "format/FormatState.h"

// Appends the trimmed line, with its indentation in front, to out, and updates the level, the
// procedure-start mark and the context flags of state. testText is the line's test text and
// current its place in lines (for the look-ahead of continued IF, FOR and DO lines).
void ApplyIndentRules(FormatState& state, std::string_view testText, std::string_view line,
                      const LineSpan& current, const SourceLines& lines, std::string& out);

// Convenience form that returns the indented line.
std::string ApplyIndentRules(FormatState& state, std::string_view testText, std::string_view line,
                             const LineSpan& current, const SourceLines& lines);
