#include "search/SciFindText.h"

#include "editor/Beep.h"
#include "settings/Settings.h"

#include <QString>
#include <Qsci/qsciscintillabase.h>

int FindMatchCase = 0;
int FindForward = 0;

std::string TermToEditor(const std::string& term) {
    return term;
}

std::string TermFromEditor(const std::string& bytes) {
    // Through Qt, so that bytes of a UTF-8 file that form no character become U+FFFD and the
    // settings file stays well-formed UTF-8.
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return CutSettingText(text.toStdString());
}

namespace {

int SearchFlags() {
    return FindMatchCase == 1 ? QsciScintillaBase::SCFIND_MATCHCASE : 0;
}

} // namespace

bool SciFindText(SciHandle hSci) {
    const int flags = SearchFlags();
    const auto match = FindForward == 1
                           ? SCI_FindText(hSci, flags, SCI_GetCurrentPos(hSci), SCI_GetLength(hSci),
                                          TermToEditor(AppSettings.SearchTermD))
                           : SCI_FindText(hSci, flags, SCI_GetAnchor(hSci), 0,
                                          TermToEditor(AppSettings.SearchTermD));
    if (!match) {
        Beep();
        return false;
    }
    SCI_SetSel(hSci, match->start, match->end);
    return true;
}

bool SelectionIsMatch(SciHandle hSci) {
    const SciRange selection{SCI_GetSelectionStart(hSci), SCI_GetSelectionEnd(hSci)};
    if (selection.start == selection.end) return false;
    // Asked of the search itself, within the selection, so that the letters and the case
    // folding are exactly those of Find Next.
    return SCI_FindText(hSci, SearchFlags(), selection.start, selection.end,
                        TermToEditor(AppSettings.SearchTermD)) == selection;
}
