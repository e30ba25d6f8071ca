#include "format/HeaderComments.h"

#include "format/Comments.h"
#include "format/FormatOff.h"
#include "format/IndentRules.h"
#include "format/LineScan.h"
#include "format/TestText.h"

namespace {

// Whether the lines after a whole-line comment are more of them, with no blank line among them
// or after them, and then a line the rules take for a procedure start. With procB 0 blank lines
// count as none: the header and the comments directly above it take away those before them, so
// the result, where the comments stand together directly above the header, formats alike again.
// Returns the start of the line the answer was found at, or npos at the end of the text.
std::size_t LookAhead(FormatState& state, const LineSpan& comment, const SourceLines& lines,
                      int procB, bool& leads) {
    leads = false;
    LineSpan span = comment;
    while (SourceLines::HasNext(span)) {
        const ScannedLine line = ScanLine(lines.Bytes(), span.next, lines.LfOnly());
        span = line.span;
        const std::string_view text = line.text;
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
        // Comment lines leave the rule state as it is, so the rules ask state itself; they only
        // read it (and its scratch endText), so the walk is not moved. The test text goes to a
        // buffer of its own: state.testText is the last line's.
        TestTextBuffer testText(state.testText.CondenseFrom());
        leads = StartsProcedure(state, BuildTestText(testText, line, lines.Bytes()), span, lines);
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
