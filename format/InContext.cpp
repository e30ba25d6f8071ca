#include "format/InContext.h"

#include <algorithm>
#include <utility>

#include "format/LineWalk.h"

namespace {

// The rule state a whole-document Format has when it reaches the line that starts at stop; the
// blank lines are counted afresh from there.
FormatState RuleStateAt(const SourceLines& lines, std::size_t stop, int indentSize) {
    FormatState state;
    state.IndentSize = indentSize;
    WalkTo(lines, stop, state);
    state.procStart = false;
    // A comment with blank lines between it and the range is not directly above its first line.
    state.header.commentAbove = state.header.commentAbove && state.blankRun == 0;
    state.blankRun = 0;
    return state;
}

} // namespace

std::string FormatRangeInContext(std::string_view document, std::size_t begin, std::size_t end,
                                 const FormatOptions& options) {
    const std::string_view eol = DocumentLineEnding(document);
    const SourceLines lines(document, IsLfOnly(eol));
    FormatState state = RuleStateAt(lines, begin, std::max(options.IndentSize, 0));
    return FormatPassRange(lines, begin, end, std::move(state), options, FormatMode::Selection,
                           eol);
}
