#include "format/InContext.h"

#include <algorithm>
#include <utility>

#include "format/FormatOff.h"
#include "format/FormatState.h"
#include "format/IndentRules.h"

namespace {

// The rule state a whole-document Format has when it reaches the line that starts at stop. Only
// what the rules keep is built: no output, no blank-line count (a blank line changes no rule
// state, whether blank lines are managed or not).
FormatState RuleStateAt(const SourceLines& lines, std::size_t stop, int indentSize) {
    FormatState state;
    state.IndentSize = indentSize;
    std::size_t pos = 0;
    while (pos < stop) {
        const LineSpan span = lines.At(pos);
        const std::string_view line = lines.Text(span);
        StepFormatOff(state.formatOff, line);
        if (!line.empty()) {
            ApplyIndentRules(state, state.testText.Build(line, true), span, lines);
            state.continued = IsContinued(state.testText.View());
        }
        if (!SourceLines::HasNext(span)) break;
        pos = span.next;
    }
    state.procStart = false;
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
