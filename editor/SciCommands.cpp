#include "editor/SciCommands.h"

#include "editor/BackgroundFormat.h"
#include "editor/Beep.h"
#include "editor/SciUndoSelection.h"
#include "format/Format.h"
#include "format/InContext.h"
#include "format/Structure.h"
#include "settings/FormatSettings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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

// Where the caret and the view stand, kept across a whole-document Format: the caret on its line
// (clamped to the new text) and column, the view on its first line.
struct CaretPlace {
    sptr_t line = 0;
    sptr_t column = 0;
    sptr_t firstVisible = 0;
};

CaretPlace SaveCaretPlace(SciHandle hSci) {
    const sptr_t caret = SCI_GetCurrentPos(hSci);
    const sptr_t line = SCI_LineFromPosition(hSci, caret);
    return {line, caret - SCI_PositionFromLine(hSci, line), SCI_GetFirstVisibleLine(hSci)};
}

// Called inside the Format's undo step: its Undo puts the caret back where it stood before, and
// not at the end of a text written anew.
void RecordCaretForUndo(SciHandle hSci) {
    SCIP_RecordSelectionForUndo(SCI_GetDirect(hSci), SCI_GetAnchor(hSci), SCI_GetCurrentPos(hSci));
}

void RestoreCaretPlace(SciHandle hSci, const CaretPlace& place) {
    const sptr_t line = std::min(place.line, SCI_GetLineCount(hSci) - 1);
    const sptr_t pos = std::min(SCI_PositionFromLine(hSci, line) + place.column,
                                SCI_GetLineEndPosition(hSci, line));
    SCI_SetSel(hSci, pos, pos);
    SCI_SetFirstVisibleLine(hSci, place.firstVisible);
}

// Writes a whole-document result back as one replacement of the lines from the first to the
// last that differ, so the rest of the text, its styling and its folds stay as they are.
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

    const CaretPlace place = SaveCaretPlace(hSci);
    {
        SciQuietEdit edit(hSci);
        RecordCaretForUndo(hSci);
        edit.Replace(static_cast<sptr_t>(start), static_cast<sptr_t>(text.size() - tail),
                     result.substr(start, result.size() - tail - start));
    }
    RestoreCaretPlace(hSci, place);
}

// From this size on, a whole document that changes nearly everywhere is formatted on a worker
// thread while the result is taken in pieces, so that writing it to the editor overlaps the pass.
constexpr std::size_t kFormatBesideFrom = std::size_t{1} << 20;

// Whether a result that starts where the text starts changes most of its lines: more than half
// differ from the line of the text with the same number.
bool ChangesMostLines(std::string_view text, std::string_view piece) {
    // The next line of a text with its line break, taken off its front.
    const auto take = [](std::string_view& from) {
        const std::size_t end = std::min(from.find('\n'), from.size() - 1) + 1;
        const std::string_view line = from.substr(0, end);
        from.remove_prefix(end);
        return line;
    };
    std::size_t lines = 0, changed = 0;
    while (!piece.empty()) {
        if (take(piece) != take(text)) ++changed;
        ++lines;
    }
    return 2 * changed > lines;
}

// How much of the start of a large text is formatted on its own to see whether the text changes
// nearly everywhere: some hundreds of lines, formatted before the pass over the whole text starts.
constexpr std::size_t kPreviewSize = 16 * 1024;

// Whether a text's first lines change for the most part: they are formatted on their own, which
// for all but the last few gives the lines the pass over the whole text gives.
bool StartChangesMostLines(std::string_view text, const FormatOptions& options,
                           std::string_view eol) {
    const std::size_t lastBreak = text.rfind('\n', kPreviewSize);
    if (lastBreak == std::string_view::npos) return false;
    const std::string_view start = text.substr(0, lastBreak + 1);
    return ChangesMostLines(start, FormatText(start, options, FormatMode::Document, eol));
}

// The writes of a whole-document result, gathered from the pieces of the pass: a few large ones
// rather than one per piece, because Undo and Redo report every write to the widget, and each
// report costs time in proportion to the document. Towards the end of the text (the result taken
// to be about as long) a few pieces are written as they come, so that little is left to write
// once the pass is over.
class ResultWrites {
  public:
    ResultWrites(SciQuietEdit& edit, std::size_t textSize)
        : edit_(edit), textSize_(textSize), size_(std::max(kFormatPieceSize, textSize / 8)) {}

    void Add(const std::string& piece) {
        const bool nearEnd = written_ + gathered_.size() + piece.size() + size_ > textSize_ &&
                             shortWrites_ < kShortWrites;
        if (gathered_.empty() && (piece.size() >= size_ || nearEnd)) {
            Write(piece, piece.size() < size_);
            return;
        }
        if (gathered_.empty()) gathered_.reserve(size_ + kFormatPieceSize + kFormatPieceSize / 4);
        gathered_ += piece;
        if (gathered_.size() >= size_ || nearEnd) {
            Write(gathered_, gathered_.size() < size_);
            gathered_.clear();
        }
    }
    // Writes what is gathered still.
    void Finish() {
        if (!gathered_.empty()) Write(gathered_, false);
        gathered_.clear();
    }

  private:
    static constexpr int kShortWrites = 4;

    void Write(std::string_view bytes, bool isShort) {
        edit_.Append(bytes);
        written_ += bytes.size();
        shortWrites_ += isShort ? 1 : 0;
    }

    SciQuietEdit& edit_;
    const std::size_t textSize_;
    const std::size_t size_;
    std::string gathered_;
    std::size_t written_ = 0;
    int shortWrites_ = 0;
};

// The result replaces the whole text, written while the pass makes it. On a failure of the pass
// the text and the undo history are left as they were and the failure goes on to the caller.
void StreamWholeDocument(SciHandle hSci, BackgroundFormat& pass) {
    const CaretPlace place = SaveCaretPlace(hSci);
    const std::string& text = pass.Text();
    SciQuietEdit edit(hSci);
    RecordCaretForUndo(hSci);
    // Removing everything at once is far cheaper for the component than removing a range, and
    // it is done while the pass makes its first piece.
    edit.Replace(0, static_cast<sptr_t>(text.size()), {});
    edit.Reserve(static_cast<sptr_t>(text.size() + text.size() / 4));
    try {
        ResultWrites writes(edit, text.size());
        while (const auto piece = pass.Next()) writes.Add(*piece);
        writes.Finish();
    } catch (...) {
        edit.Abandon();
        RestoreCaretPlace(hSci, place);
        throw;
    }
    // Formatted text is left alone, also when its start looked otherwise.
    if (pass.SameAsText()) edit.Abandon();
    RestoreCaretPlace(hSci, place);
}

// Format of the whole document. Text that is formatted already is left alone: no undo step, and
// saved text stays unmodified, so formatting a tidy file never asks to save it.
void FormatWholeDocument(SciHandle hSci, const WorkText& work, PassListener* listener) {
    const FormatOptions options = FormatOptionsFrom(AppSettings);
    // A large text that changes nearly everywhere is formatted on the worker thread and written
    // as the pass goes: the component takes a whole new text much faster than a range of the old
    // one replaced, and it takes it while the pass runs. Any other text is formatted here and
    // only the lines that change are written, if any.
    if (work.text.size() >= kFormatBesideFrom &&
        StartChangesMostLines(work.text, options, work.eol)) {
        std::optional<BackgroundFormat> pass;
        try {
            pass.emplace(std::string(work.text), options, FormatMode::Document, work.eol, listener);
        } catch (const std::system_error&) {
            // No thread to be had: the pass runs on this one.
        }
        if (pass) return StreamWholeDocument(hSci, *pass);
    }
    const std::string result =
        FormatText(work.text, options, FormatMode::Document, work.eol, listener);
    if (result != work.text) WriteBackChangedLines(hSci, work.text, result);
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

namespace {

// SciFormat; structure, when given, listens to a whole-document pass.
void Format(SciHandle hSci, StructureListener* structure) {
    SciSelectLines(hSci);
    const WorkText work = ReadWorkText(hSci);
    if (work.text.empty()) return;
    if (!work.selection) {
        FormatWholeDocument(hSci, work, structure);
        return;
    }
    const std::string result = AppSettings.FormatInContext != 0
                                   ? FormatSelectionInContext(work)
                                   : FormatText(work.text, FormatOptionsFrom(AppSettings),
                                                FormatMode::Selection, work.eol);
    // A selection that is formatted already is left alone, as the whole document is.
    if (result != work.text) SCI_ReplaceSel(hSci, result);
}

} // namespace

void SciFormat(SciHandle hSci) {
    Format(hSci, nullptr);
}

std::vector<StructureReport> SciFormatReporting(SciHandle hSci) {
    StructureListener structure(static_cast<std::size_t>(SCI_GetLineCount(hSci)));
    Format(hSci, &structure);
    return structure.Take();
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

namespace {

// Selects again the text left-justification put in place of the selection that began at start
// (the caret stands after it), so that blank removal works on the selected lines and not on the
// whole document. A selection that ended at the start of a line leaves that line out, as the line
// commands do. False when nothing is left to select: the text lay inside one line, and removing
// blank lines from one line changes nothing.
bool SelectLeftJustified(SciHandle hSci, sptr_t start) {
    sptr_t end = SCI_GetCurrentPos(hSci);
    const sptr_t firstLine = SCI_LineFromPosition(hSci, start);
    const sptr_t lastLine = SCI_LineFromPosition(hSci, end);
    if (lastLine > firstLine && SCI_PositionFromLine(hSci, lastLine) == end)
        end = SCI_GetLineEndPosition(hSci, lastLine - 1);
    if (end <= start) return false;
    SCI_SetSel(hSci, start, end);
    return true;
}

} // namespace

void SciPlain(SciHandle hSci) {
    const SciUndoStep step(hSci);
    const sptr_t start = SCI_GetSelectionStart(hSci);
    const bool selection = start < SCI_GetSelectionEnd(hSci);
    SciLeftJustify(hSci);
    if (AppSettings.RemoveBlanks == 0) return;
    if (selection && !SelectLeftJustified(hSci, start)) return;
    SciRemoveBlanks(hSci);
}
