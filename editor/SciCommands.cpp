#include "editor/SciCommands.h"

#include "editor/Beep.h"
#include "format/Format.h"
#include "format/InContext.h"
#include "settings/FormatSettings.h"

#include <algorithm>

namespace {

// The text a command works on: the selection when there is one, else the whole document, and
// the line ending of the whole document in both cases. The text is a view of the editor's
// buffer (the same bytes SCI_GetSelText / SCI_GetText return), valid until the write-back.
struct WorkText {
    std::string_view text;
    bool selection = false;
    std::string eol;
    std::string_view document; // the whole text the selection is part of
};

WorkText ReadWorkText(SciHandle hSci) {
    WorkText work;
    const std::string_view document = SCI_GetTextView(hSci);
    const sptr_t start = SCI_GetSelectionStart(hSci);
    const sptr_t end = SCI_GetSelectionEnd(hSci);
    work.selection = start < end && static_cast<std::size_t>(end) <= document.size();
    work.text = work.selection ? document.substr(static_cast<std::size_t>(start),
                                                 static_cast<std::size_t>(end - start))
                               : document;
    work.eol = DocumentLineEnding(document);
    work.document = document;
    return work;
}

// Writes a whole-document result back as one replacement of the lines from the first to the
// last that differ, so the rest of the text, its styling and its markers stay as they are. The
// caret stays on its line (clamped to the new text) and the view on its first line.
void WriteBackChangedLines(SciHandle hSci, std::string_view text, std::string_view result) {
    const auto differs = std::mismatch(text.begin(), text.end(), result.begin(), result.end());
    // Cut at line starts, so that neither end splits a CR LF pair or a character.
    std::size_t start = static_cast<std::size_t>(differs.first - text.begin());
    const std::size_t lastBreak = start == 0 ? std::string_view::npos : text.rfind('\n', start - 1);
    start = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    std::size_t tail = 0;
    const std::size_t most = std::min(text.size(), result.size()) - start;
    while (tail < most && text[text.size() - 1 - tail] == result[result.size() - 1 - tail]) ++tail;
    while (tail > 0 && text[text.size() - tail - 1] != '\n') --tail;

    const sptr_t caret = SCI_GetCurrentPos(hSci);
    const sptr_t caretLine = SCI_LineFromPosition(hSci, caret);
    const sptr_t column = caret - SCI_PositionFromLine(hSci, caretLine);
    const sptr_t firstVisible = SCI_GetFirstVisibleLine(hSci);
    SCI_ReplaceRange(hSci, static_cast<sptr_t>(start), static_cast<sptr_t>(text.size() - tail),
                     result.substr(start, result.size() - tail - start));
    const sptr_t line = std::min(caretLine, SCI_GetLineCount(hSci) - 1);
    const sptr_t pos =
        std::min(SCI_PositionFromLine(hSci, line) + column, SCI_GetLineEndPosition(hSci, line));
    SCI_SetSel(hSci, pos, pos);
    SCI_SetFirstVisibleLine(hSci, firstVisible);
}

void WriteBack(SciHandle hSci, const WorkText& work, std::string_view result) {
    if (work.selection)
        SCI_ReplaceSel(hSci, result);
    else
        SCI_SetText(hSci, result);
}

// The selected lines formatted as they sit in the document (the selection holds whole lines).
std::string FormatSelectionInContext(const WorkText& work) {
    const auto begin = static_cast<std::size_t>(work.text.data() - work.document.data());
    return FormatRangeInContext(work.document, begin, begin + work.text.size(),
                                FormatOptionsFrom(AppSettings));
}

} // namespace

void SciSelectLines(SciHandle hSci) {
    const sptr_t start = SCI_GetSelectionStart(hSci);
    const sptr_t end = SCI_GetSelectionEnd(hSci);
    if (start == end) return;
    const sptr_t firstLine = SCI_LineFromPosition(hSci, start);
    const sptr_t lastLine = SCI_LineFromPosition(hSci, end);
    SCI_SetSel(hSci, SCI_PositionFromLine(hSci, firstLine), SCI_GetLineEndPosition(hSci, lastLine));
}

void SciFormat(SciHandle hSci) {
    SciSelectLines(hSci);
    const WorkText work = ReadWorkText(hSci);
    if (work.text.empty()) return;
    const std::string result =
        work.selection && AppSettings.FormatInContext != 0
            ? FormatSelectionInContext(work)
            : FormatText(work.text, FormatOptionsFrom(AppSettings),
                         work.selection ? FormatMode::Selection : FormatMode::Document, work.eol);
    // Text that is formatted already is left alone: no undo step, and saved text stays
    // unmodified, so formatting a tidy file never asks to save it.
    if (result == work.text) return;
    if (work.selection)
        SCI_ReplaceSel(hSci, result);
    else
        WriteBackChangedLines(hSci, work.text, result);
}

void SciLeftJustify(SciHandle hSci) {
    const WorkText work = ReadWorkText(hSci);
    if (work.text.empty()) {
        Beep();
        return;
    }
    WriteBack(hSci, work, LeftJustifyText(work.text, work.eol));
}

void SciRemoveBlanks(SciHandle hSci) {
    SciSelectLines(hSci);
    const WorkText work = ReadWorkText(hSci);
    if (work.text.empty()) return;
    if (const auto result = RemoveBlankLines(work.text, work.eol)) WriteBack(hSci, work, *result);
}

void SciPlain(SciHandle hSci) {
    const SciUndoStep step(hSci);
    SciLeftJustify(hSci);
    if (AppSettings.RemoveBlanks != 0) SciRemoveBlanks(hSci);
}
