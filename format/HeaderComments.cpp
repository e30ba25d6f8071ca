#include "format/HeaderComments.h"

#include "format/Comments.h"
#include "format/FormatOff.h"
#include "format/IndentRules.h"

namespace {

// Whether the lines after a whole-line comment are more of them, with no blank line among them
// or after them, and then a line the rules take for a procedure start. With procB 0 blank lines
// count as none: the header and the comments directly above it take away those before them, so
// the result, where the comments stand together directly above the header, formats alike again.
// The rules run on a copy of the state, so the walk itself is not moved (comment lines leave the
// rule state as it is); the copy is kept from one call to the next, so its buffers are not taken
// afresh each time.
bool LeadsToProcedure(const FormatState& state, const LineSpan& comment, const SourceLines& lines,
                      int procB) {
    LineSpan span = comment;
    while (SourceLines::HasNext(span)) {
        span = lines.At(span.next);
        const std::string_view text = lines.Text(span);
        if (text.empty()) {
            // A blank line: the comment stays where it is.
            if (procB > 0) return false;
            continue;
        }
        // A region's first line is no header.
        if (FindFormatOffMarker(text) != FormatOffMarker::None ||
            FindFormsBlockLine(text) != FormsBlockLine::None)
            return false;
        if (IsWholeLineComment(text)) continue;
        thread_local FormatState probe;
        probe = state;
        const std::string_view testText = probe.testText.Build(text, true);
        ApplyIndentRules(probe, testText, span, lines);
        return probe.procStart;
    }
    return false;
}

} // namespace

bool IsWholeLineComment(std::string_view trimmedLine) {
    if (trimmedLine.empty()) return false;
    const char first = trimmedLine.front();
    return first == '\'' || ((first == 'r' || first == 'R') && FindRemComment(trimmedLine) == 0);
}

void PlaceHeaderCommentAt(FormatState& state, std::string_view text, const LineSpan& span,
                          bool asIs, int& blanksBefore, const SourceLines& lines, int procB) {
    const bool belowComment = state.commentAbove && state.blankRun == 0;
    state.commentAbove = !asIs && IsWholeLineComment(text);
    if (asIs) return;
    if (state.procStart && belowComment)
        blanksBefore = 0;
    else if (state.commentAbove && !belowComment && LeadsToProcedure(state, span, lines, procB))
        blanksBefore = procB;
}
