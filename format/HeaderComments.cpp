#include "format/HeaderComments.h"

#include "format/Comments.h"
#include "format/FormatOff.h"
#include "format/IndentRules.h"

namespace {

// Whether the lines after a whole-line comment are more of them, with no blank line among them
// or after them, and then a line the rules take for a procedure start. With procB 0 blank lines
// count as none: the header and the comments directly above it take away those before them, so
// the result, where the comments stand together directly above the header, formats alike again.
// Returns the start of the line the answer was found at, or npos at the end of the text.
std::size_t LookAhead(const FormatState& state, const LineSpan& comment, const SourceLines& lines,
                      int procB, bool& leads) {
    leads = false;
    LineSpan span = comment;
    while (SourceLines::HasNext(span)) {
        span = lines.At(span.next);
        const std::string_view text = lines.Text(span);
        if (text.empty()) {
            // A blank line: the comment stays where it is.
            if (procB > 0) return span.begin;
            continue;
        }
        // A region's first line is no header.
        if (FindFormatOffMarker(text) != FormatOffMarker::None ||
            FindFormsBlockLine(text) != FormsBlockLine::None)
            return span.begin;
        if (IsWholeLineComment(text)) continue;
        // The rules run on a copy of the state, so the walk is not moved (comment lines leave the
        // rule state as it is). A plain local: a thread_local one is destroyed after its thread's
        // storage is freed by MinGW's runtime, which crashed worker threads at their exit.
        FormatState probe = state;
        const std::string_view testText = probe.testText.Build(text, true);
        ApplyIndentRules(probe, testText, span, lines);
        leads = probe.procStart;
        return span.begin;
    }
    return std::string_view::npos;
}

// LookAhead, once for the lines it passes: a comment it passed over (with procB 0, one after
// blank lines) has the same answer, so that a long run of comments and blank lines is read once.
bool LeadsToProcedure(FormatState& state, const LineSpan& comment, const SourceLines& lines,
                      int procB) {
    HeaderCommentState& header = state.header;
    if (comment.begin < header.lookedTo) return header.leads;
    header.lookedTo = LookAhead(state, comment, lines, procB, header.leads);
    return header.leads;
}

} // namespace

bool IsWholeLineComment(std::string_view trimmedLine) {
    if (trimmedLine.empty()) return false;
    const char first = trimmedLine.front();
    return first == '\'' || ((first == 'r' || first == 'R') && FindRemComment(trimmedLine) == 0);
}

void PlaceHeaderCommentAt(FormatState& state, std::string_view text, const LineSpan& span,
                          bool asIs, int& blanksBefore, const SourceLines& lines, int procB) {
    const bool belowComment = state.header.commentAbove && state.blankRun == 0;
    const bool comment = !asIs && IsWholeLineComment(text);
    state.header.commentAbove = comment;
    if (asIs) return;
    if (state.procStart && belowComment)
        blanksBefore = 0;
    else if (comment && !belowComment && LeadsToProcedure(state, span, lines, procB))
        blanksBefore = procB;
}
