#include "editor/SciCommands.h"

#include "editor/Beep.h"
#include "format/Format.h"
#include "settings/FormatSettings.h"

namespace {

// The text a command works on: the selection when there is one, else the whole document, and
// the line ending of the whole document in both cases. The text is a view of the editor's
// buffer (the same bytes SCI_GetSelText / SCI_GetText return), valid until the write-back.
struct WorkText {
    std::string_view text;
    bool selection = false;
    std::string eol;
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
    return work;
}

void WriteBack(SciHandle hSci, const WorkText& work, std::string_view result) {
    if (work.selection)
        SCI_ReplaceSel(hSci, result);
    else
        SCI_SetText(hSci, result);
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
        FormatText(work.text, FormatOptionsFrom(AppSettings),
                   work.selection ? FormatMode::Selection : FormatMode::Document, work.eol);
    // Text that is formatted already is left alone: no undo step, and saved text stays
    // unmodified, so formatting a tidy file never asks to save it.
    if (result == work.text) return;
    WriteBack(hSci, work, result);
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
