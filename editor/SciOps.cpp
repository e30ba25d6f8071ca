/*
 * Wraps the messages sent to the Scintilla editing component in small typed functions. One family
 * funnels through SCI_Send and the Qt widget, the other through Direct and a function pointer that
 * SCI_GetDirect fetches beforehand; both answer 0 when there is no editor, so most wrappers need
 * no check of their own. Text writers meet in ReplaceRange or in an append. SciQuietEdit and
 * SCI_LoadText silence the component's change reports while they write, put the saved event mask
 * back, and only then call TellQuietChange. Undo grouping and the event mask are state inside the
 * component, so each change to them must be paired with its counterpart.
 */
#include "editor/SciOps.h"

#include "editor/SciSignals.h"
#include "editor/SciUndoSelection.h"

#include <Qsci/qsciscintillabase.h>

using Sci = QsciScintillaBase;

namespace {

// Messages carry pointers as integers. The cast also drops const, so one helper serves both for
// text the component reads and for buffers it fills. What p points to must live until the message
// returns.
sptr_t PtrArg(const void* p) {
    return reinterpret_cast<sptr_t>(p);
}

// The byte range of the component's GETTEXTRANGE record (this Scintilla's positions are long).
struct SciTextRange {
    // Only the address of this record is sent, so the order and types of the fields are a memory
    // layout shared with the component and must not be changed.
    long cpMin;
    long cpMax;
    char* lpstrText;
};

// The component's TextToFind record: the range searched, the text, the match written back.
struct SciTextToFind {
    // Here too the layout is fixed by the component. The first three fields are input, the last
    // two output.
    long cpMin;
    long cpMax;
    const char* lpstrText;
    long cpMinText;
    long cpMaxText;
};

// Replaces [start, end) by text in one undo step, the text passed with its length so that NUL
// bytes go through. Returns the position just after the new text.
sptr_t ReplaceRange(SciHandle hSci, sptr_t start, sptr_t end, std::string_view text) {
    // A default-constructed view has a null data(), so empty text is passed as a pointer to an
    // empty literal instead.
    const char* bytes = text.empty() ? "" : text.data();
    // Undo groups nest: called through a SciQuietEdit, this pair lies inside the step already open
    // there, so all its pieces are still undone together.
    SCI_Send(hSci, Sci::SCI_BEGINUNDOACTION);
    // The target is a range separate from the selection, so the replacement does not depend on
    // what is selected.
    SCI_Send(hSci, Sci::SCI_SETTARGETSTART, static_cast<uptr_t>(start));
    SCI_Send(hSci, Sci::SCI_SETTARGETEND, static_cast<uptr_t>(end));
    SCI_Send(hSci, Sci::SCI_REPLACETARGET, text.size(), PtrArg(bytes));
    SCI_Send(hSci, Sci::SCI_ENDUNDOACTION);
    // Only start and the new length count, not the old end: replacing [10, 14) by six bytes gives
    // 16.
    return start + static_cast<sptr_t>(text.size());
}

} // namespace

// The one place where the SCI_ family checks for a missing editor. The 0 returned then cannot be
// told from a real 0, which matters to callers for whom 0 is a valid result, such as SCI_FindText.
sptr_t SCI_Send(SciHandle hSci, unsigned int message, uptr_t wParam, sptr_t lParam) {
    if (hSci == nullptr) return 0;
    return hSci->SendScintilla(message, static_cast<unsigned long>(wParam),
                               static_cast<long>(lParam));
}

std::string SCI_GetText(SciHandle hSci) {
    const sptr_t n = SCI_GetLength(hSci);
    // Covers both an empty document and a null handle, for which the length is 0.
    if (n < 1) return {};
    // The component copies n bytes and a terminating NUL; the terminator is cut off again,
    // NUL bytes inside the document are kept.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    // The size passed counts the terminator: for a document of 5 bytes the buffer holds 6 and 6 is
    // sent, while the count returned is 5.
    const sptr_t copied =
        SCI_Send(hSci, Sci::SCI_GETTEXT, static_cast<uptr_t>(n) + 1, PtrArg(text.data()));
    // A negative result must become 0 before the cast, or it would turn into an enormous size.
    text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
    return text;
}

std::string_view SCI_GetTextView(SciHandle hSci) {
    const sptr_t n = SCI_GetLength(hSci);
    if (n < 1) return {};
    // Closes the buffer's gap so that the text lies in one piece.
    const auto* bytes = reinterpret_cast<const char*>(SCI_Send(hSci, Sci::SCI_GETCHARACTERPOINTER));
    // The length comes from the document, not from a search for a terminator, so NUL bytes stay
    // part of the view.
    if (bytes == nullptr) return {};
    return {bytes, static_cast<std::size_t>(n)};
}

void SCI_SetText(SciHandle hSci, std::string_view text) {
    if (hSci == nullptr) return;
    // An ordinary edit over the whole document: unlike SCI_LoadText it can be undone, and the
    // event mask is left as it is.
    ReplaceRange(hSci, 0, SCI_GetLength(hSci), text);
    SCI_Send(hSci, Sci::SCI_SETEMPTYSELECTION, 0);
}

void SCI_LoadText(SciHandle hSci, std::string_view text) {
    if (hSci == nullptr) return;
    // Neither the old text nor the new one goes into the undo history, and the widget is not
    // told of the change: it would turn both texts into Qt strings only to report them.
    const sptr_t mask = SCI_Send(hSci, Sci::SCI_GETMODEVENTMASK);
    // The old mask was read first and is put back below, once both texts have been exchanged.
    SCI_Send(hSci, Sci::SCI_SETMODEVENTMASK, 0);
    // With collection off, neither the clearing nor the append is recorded.
    SCI_Send(hSci, Sci::SCI_SETUNDOCOLLECTION, 0);
    SCI_Send(hSci, Sci::SCI_CLEARALL);
    const char* bytes = text.empty() ? "" : text.data();
    SCI_Send(hSci, Sci::SCI_APPENDTEXT, text.size(), PtrArg(bytes));
    SCI_Send(hSci, Sci::SCI_SETUNDOCOLLECTION, 1);
    SCI_Send(hSci, Sci::SCI_SETMODEVENTMASK, static_cast<uptr_t>(mask));
    // Still needed although nothing was recorded: older steps hold positions in the previous text
    // and must not be applied to the new one.
    SCI_EmptyUndoBuffer(hSci);
    SCI_SetSavePoint(hSci);
    SCI_SetSel(hSci, 0, 0);
    // Comes last, when the mask, the save point and the caret are settled, so that nothing it sets
    // off meets a half-loaded document.
    TellQuietChange(hSci);
}

void SCI_ReplaceSel(SciHandle hSci, std::string_view text) {
    if (hSci == nullptr) return;
    // Read and written as the same range as SCI_GetSelText, so that a rectangular selection is
    // replaced exactly where it was read.
    const sptr_t caret =
        ReplaceRange(hSci, SCI_GetSelectionStart(hSci), SCI_GetSelectionEnd(hSci), text);
    // With [4, 9) selected and two bytes written, the caret lands at 6.
    SCI_SetSel(hSci, caret, caret);
}

sptr_t SCI_ReplaceRange(SciHandle hSci, sptr_t start, sptr_t end, std::string_view text) {
    // Checked here because ReplaceRange adds up start and the text length without asking whether
    // there is an editor.
    if (hSci == nullptr) return 0;
    // The result is computed before edit is destroyed, so the step is closed, the mask restored
    // and the change announced by the time the caller has the new position.
    SciQuietEdit edit(hSci);
    return edit.Replace(start, end, text);
}

// The mask is saved before it is cleared. An edit opened inside another one saves 0 and puts 0
// back, so the outer one stays silent.
SciQuietEdit::SciQuietEdit(SciHandle hSci) : hSci_(hSci) {
    mask_ = SCI_Send(hSci_, Sci::SCI_GETMODEVENTMASK);
    SCI_Send(hSci_, Sci::SCI_SETMODEVENTMASK, 0);
    SCI_Send(hSci_, Sci::SCI_BEGINUNDOACTION);
}

SciQuietEdit::~SciQuietEdit() {
    // After Abandon the step is already closed, and ending it again would unbalance the
    // component's group count. The mask is restored and the change announced in either case.
    if (open_) SCI_Send(hSci_, Sci::SCI_ENDUNDOACTION);
    SCI_Send(hSci_, Sci::SCI_SETMODEVENTMASK, static_cast<uptr_t>(mask_));
    TellQuietChange(hSci_);
}

void SciQuietEdit::Abandon() {
    if (!open_) return;
    // Makes a second call do nothing and keeps the destructor from ending the step again.
    open_ = false;
    // The group has to be closed first, so that the one undo below takes back all its writes
    // together.
    SCI_Send(hSci_, Sci::SCI_ENDUNDOACTION);
    SCI_Send(hSci_, Sci::SCI_UNDO);
    // The writes now wait to be redone. A step recorded after them drops them from the history;
    // it is an empty step of the program's own, taken back at once, so the step to undo is the
    // one before the writes again.
    SCI_Send(hSci_, Sci::SCI_ADDUNDOACTION, 0, 0);
    // With history A and writes W: the first undo leaves A done and W to redo, the empty step E
    // replaces W, and this undo leaves A done with only E to redo. The event mask is still 0, so
    // the widget hears nothing of it.
    SCI_Send(hSci_, Sci::SCI_UNDO);
}

sptr_t SciQuietEdit::Replace(sptr_t start, sptr_t end, std::string_view text) {
    return ReplaceRange(hSci_, start, end, text);
}

void SciQuietEdit::Append(std::string_view text) {
    if (text.empty()) return;
    // Appending leaves the selection alone and does not scroll.
    SCI_Send(hSci_, Sci::SCI_APPENDTEXT, text.size(), PtrArg(text.data()));
}

void SciQuietEdit::Reserve(sptr_t bytes) {
    // Only the buffer grows; the document's length and content stay the same, and a figure below
    // the current size cuts nothing off.
    SCI_Send(hSci_, Sci::SCI_ALLOCATE, static_cast<uptr_t>(bytes));
}

std::string SCI_GetSelText(SciHandle hSci) {
    const sptr_t start = SCI_GetSelectionStart(hSci);
    const sptr_t end = SCI_GetSelectionEnd(hSci);
    // Also the way out for a null handle, where both ends are 0.
    if (end <= start) return {};
    // One byte more than the range, for the NUL the component writes after the text.
    std::string text(static_cast<std::size_t>(end - start) + 1, '\0');
    SciTextRange range{static_cast<long>(start), static_cast<long>(end), text.data()};
    const sptr_t copied = SCI_Send(hSci, Sci::SCI_GETTEXTRANGE, 0, PtrArg(&range));
    text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
    return text;
}

void SCI_ClearAll(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_CLEARALL);
}
void SCI_Paste(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_PASTE);
}
void SCI_Undo(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_UNDO);
    // Must follow the undo, as it works on the text the undo has brought back. SCI_Redo has no
    // such second step.
    ApplyUndoSelection(hSci);
}
void SCI_Redo(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_REDO);
}
bool SCI_CanUndo(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_CANUNDO) != 0;
}
bool SCI_CanRedo(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_CANREDO) != 0;
}
void SCI_EmptyUndoBuffer(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_EMPTYUNDOBUFFER);
}
void SCI_BeginUndoAction(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_BEGINUNDOACTION);
}
void SCI_EndUndoAction(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_ENDUNDOACTION);
}
void SCI_SetSavePoint(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_SETSAVEPOINT);
}
bool SCI_GetModify(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETMODIFY) != 0;
}
// Affects line ends inserted from now on; those already in the text are not converted.
void SCI_SetEOLMode(SciHandle hSci, int mode) {
    SCI_Send(hSci, Sci::SCI_SETEOLMODE, static_cast<uptr_t>(mode));
}
int SCI_GetEOLMode(SciHandle hSci) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETEOLMODE));
}

void SCI_SetFirstVisibleLine(SciHandle hSci, sptr_t line) {
    SCI_Send(hSci, Sci::SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(line));
}
sptr_t SCI_GetFirstVisibleLine(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETFIRSTVISIBLELINE);
}
void SCI_GotoLine(SciHandle hSci, sptr_t line) {
    // The component sends a line past the end to the end of the document; the caret belongs at
    // the start of the last line.
    const sptr_t last = SCI_GetLineCount(hSci) - 1;
    // In a document of 10 lines, 25 becomes 9 and -3 becomes 0. Without an editor last is -1, but
    // then the message is not sent either.
    const sptr_t clamped = line > last ? last : line < 0 ? 0 : line;
    SCI_Send(hSci, Sci::SCI_GOTOLINE, static_cast<uptr_t>(clamped));
}
void SCI_Tab(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_TAB);
}
void SCI_BackTab(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_BACKTAB);
}
void SCI_SetUseTabs(SciHandle hSci, bool useTabs) {
    SCI_Send(hSci, Sci::SCI_SETUSETABS, useTabs ? 1 : 0);
}
bool SCI_GetUseTabs(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETUSETABS) != 0;
}
void SCI_SetIndent(SciHandle hSci, int columns) {
    SCI_Send(hSci, Sci::SCI_SETINDENT, static_cast<uptr_t>(columns));
}
int SCI_GetIndent(SciHandle hSci) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETINDENT));
}
void SCI_SetTabWidth(SciHandle hSci, int columns) {
    SCI_Send(hSci, Sci::SCI_SETTABWIDTH, static_cast<uptr_t>(columns));
}
int SCI_GetTabWidth(SciHandle hSci) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETTABWIDTH));
}

sptr_t SCI_GetDirectPointer(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETDIRECTPOINTER);
}
SciFnDirect SCI_GetDirectFunction(SciHandle hSci) {
    return reinterpret_cast<SciFnDirect>(SCI_Send(hSci, Sci::SCI_GETDIRECTFUNCTION));
}
SciDirect SCI_GetDirect(SciHandle hSci) {
    if (hSci == nullptr) return {};
    // The function takes the pointer as its first argument to know which editor is meant, so both
    // halves must come from the same handle.
    return SciDirect{SCI_GetDirectFunction(hSci), SCI_GetDirectPointer(hSci)};
}

sptr_t SCI_GetLength(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETLENGTH);
}
sptr_t SCI_GetLineCount(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETLINECOUNT);
}
sptr_t SCI_GetCurrentPos(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETCURRENTPOS);
}
sptr_t SCI_GetAnchor(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETANCHOR);
}
// The lower end whichever way the selection was made: with the anchor at 9 and the caret at 4,
// this gives 4 and SCI_GetSelectionEnd gives 9.
sptr_t SCI_GetSelectionStart(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETSELECTIONSTART);
}
sptr_t SCI_GetSelectionEnd(SciHandle hSci) {
    return SCI_Send(hSci, Sci::SCI_GETSELECTIONEND);
}
void SCI_SetSel(SciHandle hSci, sptr_t anchor, sptr_t caret) {
    SCI_Send(hSci, Sci::SCI_SETSEL, static_cast<uptr_t>(anchor), caret);
}
sptr_t SCI_LineFromPosition(SciHandle hSci, sptr_t pos) {
    return SCI_Send(hSci, Sci::SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos));
}
sptr_t SCI_PositionFromLine(SciHandle hSci, sptr_t line) {
    return SCI_Send(hSci, Sci::SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
}
std::optional<SciRange> SCI_FindText(SciHandle hSci, int flags, sptr_t start, sptr_t end,
                                     const std::string& text) {
    SciTextToFind find{static_cast<long>(start), static_cast<long>(end), text.c_str(), 0, 0};
    // The handle needs its own check: SCI_Send would answer 0, which reads as a match at position
    // 0. The component reports no match as -1.
    if (hSci == nullptr ||
        SCI_Send(hSci, Sci::SCI_FINDTEXT, static_cast<uptr_t>(flags), PtrArg(&find)) < 0)
        return std::nullopt;
    // The bounds come from the record, since the message itself returns only where the match
    // starts.
    return SciRange{find.cpMinText, find.cpMaxText};
}
sptr_t SCI_GetLineEndPosition(SciHandle hSci, sptr_t line) {
    return SCI_Send(hSci, Sci::SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line));
}

// The position travels in the second argument; the first is unused by this message.
int SCI_PointXFromPosition(SciHandle hSci, sptr_t pos) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_POINTXFROMPOSITION, 0, pos));
}
int SCI_PointYFromPosition(SciHandle hSci, sptr_t pos) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_POINTYFROMPOSITION, 0, pos));
}
int SCI_TextHeight(SciHandle hSci, sptr_t line) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_TEXTHEIGHT, static_cast<uptr_t>(line)));
}
void SCI_SetSelBack(SciHandle hSci, int colour) {
    // The 1 switches the given colour on; with 0 the component would ignore it.
    SCI_Send(hSci, Sci::SCI_SETSELBACK, 1, colour);
}

void SCI_StyleSetFore(SciHandle hSci, int style, int colour) {
    SCI_Send(hSci, Sci::SCI_STYLESETFORE, static_cast<uptr_t>(style), colour);
}
int SCI_StyleGetFore(SciHandle hSci, int style) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_STYLEGETFORE, static_cast<uptr_t>(style)));
}
void SCI_StyleSetFont(SciHandle hSci, int style, const std::string& fontName) {
    SCI_Send(hSci, Sci::SCI_STYLESETFONT, static_cast<uptr_t>(style), PtrArg(fontName.c_str()));
}
std::string SCI_StyleGetFont(SciHandle hSci, int style) {
    // Without a buffer the message only returns the length of the name. The second call fills the
    // buffer, whose spare byte takes the NUL: a name of 5 letters needs 6 bytes, and the resize
    // cuts it back to 5.
    const sptr_t n = SCI_Send(hSci, Sci::SCI_STYLEGETFONT, static_cast<uptr_t>(style));
    if (n < 1) return {};
    std::string name(static_cast<std::size_t>(n) + 1, '\0');
    SCI_Send(hSci, Sci::SCI_STYLEGETFONT, static_cast<uptr_t>(style), PtrArg(name.data()));
    name.resize(static_cast<std::size_t>(n));
    return name;
}
void SCI_StyleSetSize(SciHandle hSci, int style, int points) {
    SCI_Send(hSci, Sci::SCI_STYLESETSIZE, static_cast<uptr_t>(style), points);
}
int SCI_StyleGetSize(SciHandle hSci, int style) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_STYLEGETSIZE, static_cast<uptr_t>(style)));
}
void SCI_StyleSetBold(SciHandle hSci, int style, bool bold) {
    SCI_Send(hSci, Sci::SCI_STYLESETBOLD, static_cast<uptr_t>(style), bold ? 1 : 0);
}
bool SCI_StyleGetBold(SciHandle hSci, int style) {
    return SCI_Send(hSci, Sci::SCI_STYLEGETBOLD, static_cast<uptr_t>(style)) != 0;
}
// Overwrites whatever was set on single styles before, so set up the default style first, call
// this, then set the styles that differ.
void SCI_StyleClearAll(SciHandle hSci) {
    SCI_Send(hSci, Sci::SCI_STYLECLEARALL);
}
// The keywords form one list separated by blanks, and each call replaces the whole set.
void SCI_SetKeywords(SciHandle hSci, int keywordSet, const std::string& keywords) {
    SCI_Send(hSci, Sci::SCI_SETKEYWORDS, static_cast<uptr_t>(keywordSet), PtrArg(keywords.c_str()));
}
void SCI_SetMarginWidthN(SciHandle hSci, int margin, int pixels) {
    SCI_Send(hSci, Sci::SCI_SETMARGINWIDTHN, static_cast<uptr_t>(margin), pixels);
}
int SCI_GetMarginWidthN(SciHandle hSci, int margin) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETMARGINWIDTHN, static_cast<uptr_t>(margin)));
}
void SCI_SetLexer(SciHandle hSci, int lexer) {
    SCI_Send(hSci, Sci::SCI_SETLEXER, static_cast<uptr_t>(lexer));
}
int SCI_GetLexer(SciHandle hSci) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETLEXER));
}
// An end of -1 stands for the end of the document.
void SCI_Colourise(SciHandle hSci, sptr_t start, sptr_t end) {
    SCI_Send(hSci, Sci::SCI_COLOURISE, static_cast<uptr_t>(start), end);
}
void SCI_SetCodePage(SciHandle hSci, int codePage) {
    SCI_Send(hSci, Sci::SCI_SETCODEPAGE, static_cast<uptr_t>(codePage));
}
int SCI_GetCodePage(SciHandle hSci) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETCODEPAGE));
}
int SCI_GetStyleAt(SciHandle hSci, sptr_t pos) {
    return static_cast<int>(SCI_Send(hSci, Sci::SCI_GETSTYLEAT, static_cast<uptr_t>(pos)));
}

// ---- SCIP_ family ------------------------------------------------------------------------------

namespace {

// Counterpart of SCI_Send for the direct family: an empty pair yields 0 and nothing is called. The
// optional arguments suit messages that take none.
sptr_t Direct(SciDirect pSci, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
    if (!pSci) return 0;
    return pSci.fn(pSci.ptr, message, wParam, lParam);
}

} // namespace

std::string SCIP_GetLine(SciDirect pSci, sptr_t line) {
    // The length includes the line-end characters, and is 0 for a line outside the document, which
    // therefore reads as "".
    const sptr_t n = Direct(pSci, Sci::SCI_LINELENGTH, static_cast<uptr_t>(line));
    if (n < 1) return {};
    // GETLINE writes no terminator; one spare byte keeps the buffer safe all the same.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    const sptr_t copied =
        Direct(pSci, Sci::SCI_GETLINE, static_cast<uptr_t>(line), PtrArg(text.data()));
    // Held within 0 and n, so the spare byte never becomes part of the result: with n = 5, -1
    // gives 0 and 7 gives 5.
    text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied > n ? n : copied));
    return text;
}
void SCIP_SetTargetStart(SciDirect pSci, sptr_t pos) {
    Direct(pSci, Sci::SCI_SETTARGETSTART, static_cast<uptr_t>(pos));
}
void SCIP_SetTargetEnd(SciDirect pSci, sptr_t pos) {
    Direct(pSci, Sci::SCI_SETTARGETEND, static_cast<uptr_t>(pos));
}
// Both target ends must be set beforehand. Afterwards the target spans the new text, so a caller
// making several replacements sets it anew for each.
sptr_t SCIP_ReplaceTarget(SciDirect pSci, std::string_view text) {
    const char* bytes = text.empty() ? "" : text.data();
    return Direct(pSci, Sci::SCI_REPLACETARGET, text.size(), PtrArg(bytes));
}
void SCIP_GotoLine(SciDirect pSci, sptr_t line) {
    const sptr_t last = Direct(pSci, Sci::SCI_GETLINECOUNT) - 1;
    // Same clamping as in SCI_GotoLine; with an empty pair last is -1 and the message goes
    // nowhere.
    const sptr_t clamped = line > last ? last : line < 0 ? 0 : line;
    Direct(pSci, Sci::SCI_GOTOLINE, static_cast<uptr_t>(clamped));
}
void SCIP_BeginUndoAction(SciDirect pSci) {
    Direct(pSci, Sci::SCI_BEGINUNDOACTION);
}
void SCIP_EndUndoAction(SciDirect pSci) {
    Direct(pSci, Sci::SCI_ENDUNDOACTION);
}
sptr_t SCIP_GetCurrentPos(SciDirect pSci) {
    return Direct(pSci, Sci::SCI_GETCURRENTPOS);
}
// Moves the anchor and drags the caret along if it would lie before it: with [10, 20) selected, a
// start of 30 leaves an empty selection at 30. Neither this nor SCIP_SetSelectionEnd scrolls.
void SCIP_SetSelectionStart(SciDirect pSci, sptr_t pos) {
    Direct(pSci, Sci::SCI_SETSELECTIONSTART, static_cast<uptr_t>(pos));
}
void SCIP_SetSelectionEnd(SciDirect pSci, sptr_t pos) {
    Direct(pSci, Sci::SCI_SETSELECTIONEND, static_cast<uptr_t>(pos));
}
sptr_t SCIP_GetSelectionStart(SciDirect pSci) {
    return Direct(pSci, Sci::SCI_GETSELECTIONSTART);
}
sptr_t SCIP_GetSelectionEnd(SciDirect pSci) {
    return Direct(pSci, Sci::SCI_GETSELECTIONEND);
}
sptr_t SCIP_LineFromPosition(SciDirect pSci, sptr_t pos) {
    return Direct(pSci, Sci::SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos));
}
sptr_t SCIP_PositionFromLine(SciDirect pSci, sptr_t line) {
    return Direct(pSci, Sci::SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
}
// Counts display columns, not bytes: with a TAB width of 4, the position after one leading TAB is
// column 4.
sptr_t SCIP_GetColumn(SciDirect pSci, sptr_t pos) {
    return Direct(pSci, Sci::SCI_GETCOLUMN, static_cast<uptr_t>(pos));
}
int SCIP_GetModEventMask(SciDirect pSci) {
    return static_cast<int>(Direct(pSci, Sci::SCI_GETMODEVENTMASK));
}
// Nothing restores the mask by itself here; a caller that narrows it must read it first and set it
// back.
void SCIP_SetModEventMask(SciDirect pSci, int mask) {
    Direct(pSci, Sci::SCI_SETMODEVENTMASK, static_cast<uptr_t>(mask));
}
// Where char is signed, bytes from 0x80 up, as in every multi-byte UTF-8 character, come back
// negative; cast to unsigned char before using one as a number.
char SCIP_GetCharAt(SciDirect pSci, sptr_t pos) {
    return static_cast<char>(Direct(pSci, Sci::SCI_GETCHARAT, static_cast<uptr_t>(pos)));
}
int SCIP_GetIndent(SciDirect pSci) {
    return static_cast<int>(Direct(pSci, Sci::SCI_GETINDENT));
}
// The value packs the level number together with flag bits: 0x2401 is level 0x401 with the header
// flag 0x2000. Mask the flags off before comparing depths.
int SCIP_GetFoldLevel(SciDirect pSci, sptr_t line) {
    return static_cast<int>(Direct(pSci, Sci::SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
}
void SCIP_ToggleFold(SciDirect pSci, sptr_t line) {
    Direct(pSci, Sci::SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
}
bool SCIP_GetFoldExpanded(SciDirect pSci, sptr_t line) {
    return Direct(pSci, Sci::SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) != 0;
}
