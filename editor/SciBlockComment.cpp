#include "editor/SciBlockComment.h"

#include "editor/SciSignals.h"

#include "editor/SciUndoSelection.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

enum class Edit { Comment, Uncomment };

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t IndentLength(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
    return n;
}

// The widget answers every change report with work that grows with the position of the change
// (it counts the characters before it), which makes a loop of per-line edits quadratic: 100,000
// lines took minutes. The reports are off while the lines change; nothing here listens to them.
class ChangeReportsOff {
  public:
    explicit ChangeReportsOff(SciDirect pSci) : pSci_(pSci), mask_(SCIP_GetModEventMask(pSci)) {
        SCIP_SetModEventMask(pSci_, 0);
    }
    ~ChangeReportsOff() { SCIP_SetModEventMask(pSci_, mask_); }
    ChangeReportsOff(const ChangeReportsOff&) = delete;
    ChangeReportsOff& operator=(const ChangeReportsOff&) = delete;

  private:
    SciDirect pSci_;
    int mask_;
};

// Replaces [start, end) by text.
void Replace(SciDirect pSci, sptr_t start, sptr_t end, std::string_view text) {
    SCIP_SetTargetStart(pSci, start);
    SCIP_SetTargetEnd(pSci, end);
    SCIP_ReplaceTarget(pSci, text);
}

// A selection end left between a CR and its LF, where typing would split the line end, goes
// back onto the CR: the end of that line. That happens to the caret moved back from a line start,
// and to the anchor at the end of a line that lost its apostrophe.
sptr_t OffLineBreak(SciDirect pSci, sptr_t pos) {
    if (pos > 0 && SCIP_GetCharAt(pSci, pos) == '\n' && SCIP_GetCharAt(pSci, pos - 1) == '\r')
        return pos - 1;
    return pos;
}

void BlockEdit(SciDirect pSci, Edit edit) {
    if (!pSci) return;
    const sptr_t s = SCIP_GetSelectionStart(pSci);
    const sptr_t e = SCIP_GetSelectionEnd(pSci);
    const sptr_t caret = SCIP_GetCurrentPos(pSci);
    const sptr_t first = SCIP_LineFromPosition(pSci, s);
    sptr_t last = SCIP_LineFromPosition(pSci, e);
    // Whole lines selected up to the start of the next one: that next line is not part of it.
    if (SCIP_GetColumn(pSci, e) == 0 && first < last) --last;

    SCIP_GotoLine(pSci, first);
    // A collapsed block opens before its lines change.
    if ((SCIP_GetFoldLevel(pSci, first) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG) != 0 &&
        !SCIP_GetFoldExpanded(pSci, first))
        SCIP_ToggleFold(pSci, first);

    sptr_t n = 0;
    std::string replacement;
    {
        const ChangeReportsOff quiet(pSci);
        // The per-line replacements of one command are one undo step.
        const SciUndoStep step(pSci);
        for (sptr_t line = first; line <= last; ++line) {
            const std::string text = SCIP_GetLine(pSci, line);
            if (std::all_of(text.begin(), text.end(), IsBlank)) continue;
            const std::size_t indent = IndentLength(text);
            const sptr_t p = SCIP_PositionFromLine(pSci, line);
            const auto indentEnd = p + static_cast<sptr_t>(indent);
            replacement.assign(text, 0, indent);
            if (edit == Edit::Comment) {
                replacement.insert(0, 1, '\'');
                Replace(pSci, p, indentEnd, replacement);
            } else {
                if (text[indent] != '\'') continue;
                Replace(pSci, p, indentEnd + 1, replacement);
            }
            ++n;
        }
        // Undo gives back the lines and the selection they had.
        if (n > 0) SCIP_RecordSelectionForUndo(pSci, caret == s ? e : s, caret);
    }

    const sptr_t shift = edit == Edit::Comment ? n : -n;
    // Before the first byte there is nowhere to go: the caret stops at 0.
    const sptr_t end = OffLineBreak(pSci, std::max<sptr_t>(e + shift, 0));
    SCIP_SetSelectionStart(pSci, s != e ? OffLineBreak(pSci, s) : end);
    SCIP_SetSelectionEnd(pSci, end);
}

} // namespace

void SCIP_BlockComment(SciDirect pSci) {
    BlockEdit(pSci, Edit::Comment);
}

void SCIP_BlockUncomment(SciDirect pSci) {
    BlockEdit(pSci, Edit::Uncomment);
}

void SCI_BlockComment(SciHandle hSci) {
    SCIP_BlockComment(SCI_GetDirect(hSci));
    TellQuietChange(hSci);
}

void SCI_BlockUncomment(SciHandle hSci) {
    SCIP_BlockUncomment(SCI_GetDirect(hSci));
    TellQuietChange(hSci);
}
