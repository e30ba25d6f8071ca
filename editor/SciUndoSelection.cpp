#include "editor/SciUndoSelection.h"

#include <QTimer>
#include <QVariant>
#include <Qsci/qsciscintillabase.h>

#include <vector>

using Sci = QsciScintillaBase;

namespace {

// Token n of a container undo action stands for entry n - 1; the entries are a few bytes per
// command and live for the run, as the undo history may.
std::vector<SciRange>& Recorded() {
    static std::vector<SciRange> selections;
    return selections;
}

constexpr const char* kPending = "zorvaneUndoSelection";

} // namespace

void SCIP_RecordSelectionForUndo(SciDirect pSci, sptr_t anchor, sptr_t caret) {
    if (!pSci) return;
    Recorded().push_back({anchor, caret});
    pSci.fn(pSci.ptr, Sci::SCI_ADDUNDOACTION, Recorded().size(), 0);
}

void RestoreSelectionsOnUndo(SciHandle hSci) {
    if (hSci == nullptr) return;
    QObject::connect(
        hSci, &Sci::SCN_MODIFIED, hSci,
        [hSci](int, int type, const char*, int, int, int, int, int, int token, int) {
            if ((type & Sci::SC_MOD_CONTAINER) == 0 || (type & Sci::SC_PERFORMED_UNDO) == 0 ||
                token <= 0 || static_cast<std::size_t>(token) > Recorded().size())
                return;
            // The component sets its own caret once the Undo is done; the
            // selection goes back after that.
            const SciRange s = Recorded()[static_cast<std::size_t>(token) - 1];
            hSci->setProperty(kPending, QVariant::fromValue(QPoint(static_cast<int>(s.start),
                                                                   static_cast<int>(s.end))));
            QTimer::singleShot(0, hSci, [hSci] { ApplyUndoSelection(hSci); });
        });
}

void ApplyUndoSelection(SciHandle hSci) {
    if (hSci == nullptr) return;
    const QVariant pending = hSci->property(kPending);
    if (!pending.isValid()) return;
    hSci->setProperty(kPending, QVariant());
    const QPoint s = pending.toPoint();
    SCI_SetSel(hSci, s.x(), s.y());
}
