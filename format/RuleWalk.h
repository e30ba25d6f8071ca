// The indentation rules run over lines without building any output: what a Format pass keeps of
// them (level, continuation, context flags, format-off region), for the lines before a range and
// for the structure report.
#pragma once

#include <cstddef>

#include "format/FormatOff.h"
#include "format/FormatState.h"
#include "format/IndentRules.h"

// Runs the rules over the lines of lines from the first up to (not including) the line that
// starts at stop, as a whole-document Format runs them; a blank line changes no rule state.
// fn(index, span) is called after each non-blank line, its index counted from 0.
template <typename Fn>
void WalkRules(const SourceLines& lines, std::size_t stop, FormatState& state, Fn&& fn) {
    std::size_t pos = 0;
    for (std::size_t index = 0; pos < stop; ++index) {
        const LineSpan span = lines.At(pos);
        const std::string_view line = lines.Text(span);
        StepFormatOff(state.formatOff, line);
        if (!line.empty()) {
            ApplyIndentRules(state, state.testText.Build(line, true), span, lines);
            state.continued = IsContinued(state.testText.View());
            fn(index, span);
        }
        if (!SourceLines::HasNext(span)) break;
        pos = span.next;
    }
}
