#include "search/SciFindText.h"

#include "editor/Beep.h"
#include "settings/Settings.h"

#include <QString>
#include <Qsci/qsciscintillabase.h>

int FindMatchCase = 0;
int FindForward = 0;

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
    const auto match = FindForward == 1 ? SCI_FindText(hSci, flags, SCI_GetCurrentPos(hSci),
                                                       SCI_GetLength(hSci), AppSettings.SearchTermD)
                                        : SCI_FindText(hSci, flags, SCI_GetAnchor(hSci), 0,
                                                       AppSettings.SearchTermD);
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
                        AppSettings.SearchTermD) == selection;
}

int SciReplaceAll(SciHandle hSci) {
    const std::string& term = AppSettings.SearchTermD;
    if (term.empty() || term.find('\0') == 0) return 0;
    const std::string& replacement = AppSettings.ReplaceTermD;
    const sptr_t selStart = SCI_GetSelectionStart(hSci);
    const sptr_t selEnd = SCI_GetSelectionEnd(hSci);
    const bool inSelection =
        SCI_LineFromPosition(hSci, selStart) != SCI_LineFromPosition(hSci, selEnd);
    const sptr_t start = inSelection ? selStart : 0;
    const sptr_t end = inSelection ? selEnd : SCI_GetLength(hSci);

    // The matches are found first and the range is written back once: one change however many
    // matches there are.
    const std::string_view text = SCI_GetTextView(hSci);
    std::string result;
    int count = 0;
    sptr_t from = start;
    while (const auto match = SCI_FindText(hSci, SearchFlags(), from, end, term)) {
        if (match->end <= match->start) break;
        result.append(text.substr(static_cast<std::size_t>(from),
                                  static_cast<std::size_t>(match->start - from)));
        result += replacement;
        from = match->end;
        ++count;
    }
    if (count == 0) return 0;
    result.append(
        text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)));
    const sptr_t newEnd = SCI_ReplaceRange(hSci, start, end, result);
    if (inSelection)
        SCI_SetSel(hSci, start, newEnd);
    else
        SCI_SetSel(hSci, newEnd - static_cast<sptr_t>(end - from),
                   newEnd - static_cast<sptr_t>(end - from));
    return count;
}
