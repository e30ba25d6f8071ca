/*
 * Brings a FormatState up to a given line by running the walk from the text's start, and looks
 * ahead line by line for the end of a continued statement.
 */
#include "format/LineWalk.h"

#include <algorithm>

#include "format/FormatOff.h"
#include "format/IndentRules.h"

const BlockStep& WalkedLine::Step(std::size_t k) const {
    return BlockOfRule(blockRules[k]);
}

LineWalk::LineWalk(const SourceLines& lines, std::size_t begin, FormatState& state,
                   const FormatOptions& options)
    : lines_(lines), state_(state), pos_(begin), manageBlankLines_(options.ManageBlankLines),
      maxB_(std::max(options.maxB, 0)), procB_(std::max(options.procB, 0)) {}

void WalkTo(const SourceLines& lines, std::size_t stop, FormatState& state) {
    LineWalk walk(lines, 0, state, FormatOptions{});
    WalkedLine line;
    // The bound is tested before Next, because Next already runs the line's rules into state.
    while (walk.At() < stop && walk.Next(line)) {
    }
}

void FindEndOfStatement(FormatState& state, const LineSpan& current, const SourceLines& lines) {
    state.endText.Clear();
    LineSpan span = current;
    while (SourceLines::HasNext(span)) {
        span = lines.At(span.next);
        if (!IsContinued(state.endText.Build(lines.Text(span), true))) return;
    }
}
