// The block-structure rules: which indentation a line gets and how it changes the level.
#pragma once

#include <string>
#include <string_view>

#include "format/Blocks.h"
#include "format/FormatState.h"

// Runs the rules on one non-blank line: updates the level, the procedure-start mark and the
// context flags of state, and returns how many spaces of indentation the line gets. testText is
// the line's test text and current its place in lines (for the look-ahead of continued IF, FOR
// and DO lines).
std::size_t ApplyIndentRules(FormatState& state, std::string_view testText, const LineSpan& current,
                             const SourceLines& lines);

// What the rule that placed a line (FormatState::rule after ApplyIndentRules) does to the block
// structure; nothing for a continuation, a label or an ordinary line.
const BlockStep& BlockOfRule(int rule);

// Whether the rules would mark the line of test text t a procedure start (FormatState::procStart
// after ApplyIndentRules), without placing it: state is left as it is but for its scratch
// endText. For the look-ahead of header comments, which would otherwise place a copy of state.
bool StartsProcedure(FormatState& state, std::string_view t, const LineSpan& current,
                     const SourceLines& lines);

struct ScannedLine;

// ApplyIndentRules on a non-blank line as the walk scanned it (LineScan.h). The test text is
// built, into state.testText, only for a line a rule could read it of; state.textContinued tells
// either way whether it ends with the continuation mark.
std::size_t PlaceScannedLine(FormatState& state, const ScannedLine& line, const SourceLines& lines);
