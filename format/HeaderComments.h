// A header comment stays with its procedure: the blank lines put before a procedure start go
// before the whole-line comments directly above it, not between them and the header.
#pragma once

#include <string_view>

#include "format/FormatState.h"

// Whether a trimmed line is a whole-line comment: it starts with an apostrophe or a REM comment.
bool IsWholeLineComment(std::string_view trimmedLine);

// The procedure blank lines of a written line (blank lines managed), which the walk has set in
// blanksBefore: a header directly below a whole-line comment gets none, and the first comment of
// a block of whole-line comments with no blank line among them that ends directly above a
// procedure start gets procB. state is the rule state after the line, before its blank-line run
// is cleared; text, span and asIs are the line's, lines the walk's.
void PlaceHeaderCommentAt(FormatState& state, std::string_view text, const LineSpan& span,
                          bool asIs, int& blanksBefore, const SourceLines& lines, int procB);

// Inline, as the walk calls it for every line written: a line that can be no comment, below a
// line that was none, changes nothing.
inline void PlaceHeaderComment(FormatState& state, std::string_view text, const LineSpan& span,
                               bool asIs, int& blanksBefore, const SourceLines& lines, int procB) {
    const bool mayBeComment =
        !text.empty() && (text.front() == '\'' || text.front() == 'r' || text.front() == 'R');
    if (!mayBeComment && !state.header.commentAbove) return;
    PlaceHeaderCommentAt(state, text, span, asIs, blanksBefore, lines, procB);
}
