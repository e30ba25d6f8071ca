#include "search/SciFindText.h"

#include "editor/Beep.h"
#include "editor/SciCaret.h"
#include "search/CaselessPattern.h"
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

using Sci = QsciScintillaBase;

int SearchFlags() {
    int flags = FindMatchCase == 1 ? Sci::SCFIND_MATCHCASE : 0;
    if (AppSettings.FindWholeWord != 0) flags |= Sci::SCFIND_WHOLEWORD;
    // The C++ regular expressions: they search backwards too and know the UTF-8 characters.
    if (AppSettings.FindRegExp != 0) flags |= Sci::SCFIND_REGEXP | Sci::SCFIND_CXX11REGEX;
    return flags;
}

std::optional<SciRange> FindOnce(SciHandle hSci, sptr_t from, sptr_t to) {
    const std::string& term = AppSettings.SearchTermD;
    if (FindMatchCase == 1 || AppSettings.FindRegExp != 0 || !HasNonAscii(term))
        return SCI_FindText(hSci, SearchFlags(), from, to, term);
    // Letters beyond ASCII in either case: the editor folds ASCII letters only, so the term
    // becomes a pattern that takes each such letter in both cases.
    return SCI_FindText(hSci, SearchFlags() | Sci::SCFIND_REGEXP | Sci::SCFIND_CXX11REGEX, from, to,
                        CaselessPattern(term));
}

} // namespace

FindResult SciFindNext(SciHandle hSci) {
    const sptr_t length = SCI_GetLength(hSci);
    const bool forward = FindForward == 1;
    auto match = forward ? FindOnce(hSci, SCI_GetCurrentPos(hSci), length)
                         : FindOnce(hSci, SCI_GetAnchor(hSci), 0);
    FindResult result = FindResult::Found;
    if (!match && AppSettings.FindWrap != 0) {
        match = forward ? FindOnce(hSci, 0, length) : FindOnce(hSci, length, 0);
        result = FindResult::Wrapped;
    }
    if (!match) {
        Beep();
        return FindResult::NotFound;
    }
    SCI_SetSel(hSci, match->start, match->end);
    SCI_CentreLine(hSci, SCI_LineFromPosition(hSci, match->start));
    return result;
}

bool SciFindText(SciHandle hSci) {
    return SciFindNext(hSci) != FindResult::NotFound;
}

bool SelectionIsMatch(SciHandle hSci) {
    const SciRange selection{SCI_GetSelectionStart(hSci), SCI_GetSelectionEnd(hSci)};
    if (selection.start == selection.end) return false;
    // Asked of the search itself, within the selection, so that the letters and the case
    // folding are exactly those of Find Next.
    return FindOnce(hSci, selection.start, selection.end) == selection;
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
    while (const auto match = FindOnce(hSci, from, end)) {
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
    // The view stays where it was.
    const sptr_t firstVisible = SCI_GetFirstVisibleLine(hSci);
    const sptr_t newEnd = SCI_ReplaceRange(hSci, start, end, result);
    if (inSelection)
        SCI_SetSel(hSci, start, newEnd);
    else
        SCI_SetSel(hSci, newEnd - static_cast<sptr_t>(end - from),
                   newEnd - static_cast<sptr_t>(end - from));
    SCI_SetFirstVisibleLine(hSci, firstVisible);
    return count;
}
