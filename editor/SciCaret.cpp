/*
 * Reads the caret's place and adjusts the view through messages to the component. Nothing is
 * remembered between calls, so a result holds only until the text or view changes. The component
 * counts lines and columns from 0; only the place for display is shifted to 1.
 */
#include "editor/SciCaret.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <string>

using Sci = QsciScintillaBase;

CaretPlace SCI_CaretPlace(SciHandle hSci) {
    CaretPlace place;
    if (hSci == nullptr) return place;
    const sptr_t caret = SCI_GetCurrentPos(hSci);
    place.line = SCI_LineFromPosition(hSci, caret) + 1;
    place.column = SCI_Send(hSci, Sci::SCI_GETCOLUMN, static_cast<uptr_t>(caret)) + 1;
    const sptr_t start = SCI_GetSelectionStart(hSci);
    const sptr_t end = SCI_GetSelectionEnd(hSci);
    // Characters are counted, not bytes: a selected "é" is two bytes in UTF-8 but adds one.
    if (end > start)
        place.selected = SCI_Send(hSci, Sci::SCI_COUNTCHARACTERS, static_cast<uptr_t>(start), end);
    return place;
}

void WhenCaretMoves(SciHandle hSci, QObject* receiver, std::function<void()> moved) {
    if (hSci == nullptr) return;
    // With receiver as the connection's context, Qt drops the connection when receiver is
    // destroyed.
    QObject::connect(hSci, &Sci::SCN_UPDATEUI, receiver,
                     [moved = std::move(moved)](int) { moved(); });
}

void SCI_CentreLine(SciHandle hSci, sptr_t line) {
    if (hSci == nullptr) return;
    SCI_Send(hSci, Sci::SCI_ENSUREVISIBLE, static_cast<uptr_t>(line));
    // Asked after the unfolding, which can change display line numbers.
    const sptr_t visual = SCI_Send(hSci, Sci::SCI_VISIBLEFROMDOCLINE, static_cast<uptr_t>(line));
    const sptr_t first = SCI_GetFirstVisibleLine(hSci);
    const sptr_t onScreen = std::max<sptr_t>(1, SCI_Send(hSci, Sci::SCI_LINESONSCREEN));
    // The last line in view counts as out of sight: a match there has nothing after it.
    if (visual >= first && visual < first + onScreen - 1) return;
    SCI_Send(hSci, Sci::SCI_SETFIRSTVISIBLELINE,
             static_cast<uptr_t>(std::max<sptr_t>(0, visual - onScreen / 2)));
}

sptr_t SCI_FindColumn(SciHandle hSci, sptr_t line, sptr_t column) {
    return SCI_Send(hSci, Sci::SCI_FINDCOLUMN, static_cast<uptr_t>(line), column);
}

void SCI_FitLineNumberMargin(SciHandle hSci) {
    if (hSci == nullptr) return;
    // 42 lines measure "_999", 12345 lines "_99999".
    const std::string digits(
        std::max<std::size_t>(3, std::to_string(SCI_GetLineCount(hSci)).size()), '9');
    const std::string sample = "_" + digits;
    const auto width = static_cast<int>(SCI_Send(hSci, Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER,
                                                 reinterpret_cast<sptr_t>(sample.c_str())));
    if (SCI_GetMarginWidthN(hSci, 0) != width) SCI_SetMarginWidthN(hSci, 0, width);
}
