#include "editor/SciFolds.h"

#include <QWidget>
#include <Qsci/qsciscintillabase.h>

using Sci = QsciScintillaBase;

namespace {

constexpr int kFoldMarginWidth = 14;
constexpr int kMarkerFore = 0xFFFFFF;
constexpr int kMarkerBack = 0x808080;
// The component toggles a fold on a click in the margin and opens a fold whose hidden lines are
// changed or reached.
constexpr int kAutomaticFold = Sci::SC_AUTOMATICFOLD_CLICK | Sci::SC_AUTOMATICFOLD_CHANGE;

void DefineMarker(SciHandle hSci, int marker, int symbol) {
    SCI_Send(hSci, Sci::SCI_MARKERDEFINE, static_cast<uptr_t>(marker), symbol);
    SCI_Send(hSci, Sci::SCI_MARKERSETFORE, static_cast<uptr_t>(marker), kMarkerFore);
    SCI_Send(hSci, Sci::SCI_MARKERSETBACK, static_cast<uptr_t>(marker), kMarkerBack);
}

} // namespace

void SetupFoldMargin(SciHandle hSci) {
    if (hSci == nullptr) return;
    SCI_Send(hSci, Sci::SCI_SETMARGINTYPEN, kFoldMargin, Sci::SC_MARGIN_SYMBOL);
    SCI_Send(hSci, Sci::SCI_SETMARGINMASKN, kFoldMargin, Sci::SC_MASK_FOLDERS);
    SCI_Send(hSci, Sci::SCI_SETMARGINWIDTHN, kFoldMargin, kFoldMarginWidth);
    SCI_Send(hSci, Sci::SCI_SETMARGINSENSITIVEN, kFoldMargin, 1);
    DefineMarker(hSci, Sci::SC_MARKNUM_FOLDEROPEN, Sci::SC_MARK_BOXMINUS);
    DefineMarker(hSci, Sci::SC_MARKNUM_FOLDER, Sci::SC_MARK_BOXPLUS);
    DefineMarker(hSci, Sci::SC_MARKNUM_FOLDERSUB, Sci::SC_MARK_VLINE);
    DefineMarker(hSci, Sci::SC_MARKNUM_FOLDERTAIL, Sci::SC_MARK_LCORNER);
    DefineMarker(hSci, Sci::SC_MARKNUM_FOLDEREND, Sci::SC_MARK_BOXPLUSCONNECTED);
    DefineMarker(hSci, Sci::SC_MARKNUM_FOLDEROPENMID, Sci::SC_MARK_BOXMINUSCONNECTED);
    DefineMarker(hSci, Sci::SC_MARKNUM_FOLDERMIDTAIL, Sci::SC_MARK_TCORNER);
    SCI_Send(hSci, Sci::SCI_SETAUTOMATICFOLD, kAutomaticFold);
}

void SCI_ApplyFoldLevels(SciHandle hSci, const std::vector<int>& levels) {
    if (hSci == nullptr) return;
    const sptr_t lines = SCI_GetLineCount(hSci);
    const SciDirect direct = SCI_GetDirect(hSci);
    const auto send = [&direct](unsigned message, sptr_t line, sptr_t value = 0) {
        return direct.fn(direct.ptr, message, static_cast<uptr_t>(line), value);
    };
    // With every line in view the component's own handling of a changed level comes down to
    // opening a line whose header flag changed, yet it also updates the scroll bars for each new
    // header and the widget turns each change into a signal: on a large document far more work
    // than the levels themselves. Then the levels go in quietly and the lines are opened here.
    const bool allVisible = send(Sci::SCI_GETALLLINESVISIBLE, 0) != 0;
    const sptr_t mask = send(Sci::SCI_GETMODEVENTMASK, 0);
    QWidget* view = hSci->viewport();
    const bool updates = view->updatesEnabled();
    if (allVisible) {
        send(Sci::SCI_SETAUTOMATICFOLD, kAutomaticFold & ~Sci::SC_AUTOMATICFOLD_CHANGE);
        send(Sci::SCI_SETMODEVENTMASK, mask & ~Sci::SC_MOD_CHANGEFOLD);
        view->setUpdatesEnabled(false);
    }
    for (sptr_t line = 0; line < lines; ++line) {
        const auto at = static_cast<std::size_t>(line);
        const int level = at < levels.size() ? levels[at] : Sci::SC_FOLDLEVELBASE;
        // Only changed levels are sent: an unchanged header keeps its fold state.
        const sptr_t before = send(Sci::SCI_GETFOLDLEVEL, line);
        if (before == level) continue;
        send(Sci::SCI_SETFOLDLEVEL, line, level);
        if (allVisible && ((before ^ level) & Sci::SC_FOLDLEVELHEADERFLAG) != 0 &&
            send(Sci::SCI_GETFOLDEXPANDED, line) == 0)
            send(Sci::SCI_SETFOLDEXPANDED, line, 1);
    }
    if (allVisible) {
        send(Sci::SCI_SETMODEVENTMASK, mask);
        send(Sci::SCI_SETAUTOMATICFOLD, kAutomaticFold);
        view->setUpdatesEnabled(updates);
        view->update();
    }
}

int SCI_FoldLevel(SciHandle hSci, sptr_t line) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
}

void SCI_ToggleFoldAtCaret(SciHandle hSci) {
    if (hSci == nullptr) return;
    sptr_t line = SCI_LineFromPosition(hSci, SCI_GetCurrentPos(hSci));
    if ((SCI_FoldLevel(hSci, line) & Sci::SC_FOLDLEVELHEADERFLAG) == 0)
        line = SCI_Send(hSci, Sci::SCI_GETFOLDPARENT, static_cast<uptr_t>(line));
    if (line < 0) return;
    SCI_Send(hSci, Sci::SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
    // The caret goes to the header, so that it is not left on a hidden line.
    if (!SCI_FoldExpanded(hSci, line)) SCI_GotoLine(hSci, line);
}

void SCI_FoldAll(SciHandle hSci, bool fold) {
    if (hSci == nullptr) return;
    SCI_Send(hSci, Sci::SCI_FOLDALL,
             fold ? Sci::SC_FOLDACTION_CONTRACT : Sci::SC_FOLDACTION_EXPAND);
    if (fold) {
        // The caret goes to the nearest line still in view.
        sptr_t line = SCI_LineFromPosition(hSci, SCI_GetCurrentPos(hSci));
        while (line > 0 && !SCI_LineVisible(hSci, line))
            line = SCI_Send(hSci, Sci::SCI_GETFOLDPARENT, static_cast<uptr_t>(line));
        if (line >= 0 &&
            !SCI_LineVisible(hSci, SCI_LineFromPosition(hSci, SCI_GetCurrentPos(hSci))))
            SCI_GotoLine(hSci, line);
    }
}

bool SCI_LineVisible(SciHandle hSci, sptr_t line) {
    return SCI_Send(hSci, Sci::SCI_GETLINEVISIBLE, static_cast<uptr_t>(line)) != 0;
}

bool SCI_FoldExpanded(SciHandle hSci, sptr_t line) {
    return SCI_Send(hSci, Sci::SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) != 0;
}

void SCI_ShowLine(SciHandle hSci, sptr_t line) {
    if (hSci != nullptr && line >= 0)
        SCI_Send(hSci, Sci::SCI_ENSUREVISIBLE, static_cast<uptr_t>(line));
}
