// Every message the program sends to the editing component goes through these free functions.
//
// Two families: SCI_ goes through the widget (QsciScintillaBase::SendScintilla), SCIP_ calls the
// component's direct function, fetched once per command with SCI_GetDirect. Text is a byte string
// in UTF-8 (code page SC_CP_UTF8; positions are byte offsets); convert with QString::fromUtf8 /
// toUtf8 when it crosses to Qt. Every reader returns every byte, NUL bytes included, and every
// writer takes the text with its explicit length.
//
// A null handle (no editor) makes every operation do nothing: readers return "" and numbers 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QsciScintillaBase;

using SciHandle = QsciScintillaBase*;

// The component's own integer types and direct-call signature.
using sptr_t = std::intptr_t;
using uptr_t = std::uintptr_t;
using SciFnDirect = sptr_t (*)(sptr_t ptr, unsigned int message, uptr_t wParam, sptr_t lParam);

// The direct-call pair of one editor (SCI_GETDIRECTFUNCTION, SCI_GETDIRECTPOINTER).
// An empty value (fn null or ptr 0) stands for "no editor".
struct SciDirect {
    SciFnDirect fn = nullptr;
    sptr_t ptr = 0;
    explicit operator bool() const { return fn != nullptr && ptr != 0; }
};

// ---- SCI_ family: through the widget ----------------------------------------------------------

// Raw message, for the rare message that has no wrapper yet.
sptr_t SCI_Send(SciHandle hSci, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0);

// Whole document, every byte.
std::string SCI_GetText(SciHandle hSci);
// The whole document as a view of the component's own buffer, without a copy. Valid only until
// the document next changes, so it must never be handed to a writer of the same editor.
std::string_view SCI_GetTextView(SciHandle hSci);
// Replaces the whole document in one undo step; afterwards caret 0, no selection.
void SCI_SetText(SciHandle hSci, std::string_view text);
// Replaces the whole document as a load does: no undo step, the undo history emptied, the save
// point set, the caret at 0 with no selection.
void SCI_LoadText(SciHandle hSci, std::string_view text);
// Replaces the selection [selection start, selection end) (inserts at the caret when it is empty)
// in one undo step; afterwards the caret stands after the new text, nothing selected.
void SCI_ReplaceSel(SciHandle hSci, std::string_view text);
// Replaces [start, end) by text in one undo step, without telling the widget of the change (it
// would turn the text into Qt strings only to report it); the selection and the view are the
// caller's. Returns the position just after the new text.
sptr_t SCI_ReplaceRange(SciHandle hSci, sptr_t start, sptr_t end, std::string_view text);
// Writes that make one undo step together, none of them told to the widget (as with
// SCI_ReplaceRange), for a text written in pieces while it is made.
class SciQuietEdit {
  public:
    explicit SciQuietEdit(SciHandle hSci);
    ~SciQuietEdit();
    SciQuietEdit(const SciQuietEdit&) = delete;
    SciQuietEdit& operator=(const SciQuietEdit&) = delete;

    // [start, end) replaced by text; returns the position just after the new text.
    sptr_t Replace(sptr_t start, sptr_t end, std::string_view text);
    // text added at the end of the document.
    void Append(std::string_view text);
    // Room for a document of this many bytes, so that appended pieces do not grow the buffer
    // again and again.
    void Reserve(sptr_t bytes);
    // Takes back every write made so far and ends the step: the text is as it was before, the
    // undo history too, and Redo cannot bring the writes back. Nothing may be written after it.
    void Abandon();

  private:
    SciHandle hSci_;
    sptr_t mask_ = 0;
    bool open_ = true;
};
// Bytes between selection start and selection end; "" when the selection is empty.
std::string SCI_GetSelText(SciHandle hSci);

void SCI_ClearAll(SciHandle hSci);
void SCI_Paste(SciHandle hSci);
void SCI_Undo(SciHandle hSci);
void SCI_Redo(SciHandle hSci);
bool SCI_CanUndo(SciHandle hSci);
bool SCI_CanRedo(SciHandle hSci);
void SCI_EmptyUndoBuffer(SciHandle hSci);
// Every change between the two is one undo step; pairs may nest.
void SCI_BeginUndoAction(SciHandle hSci);
void SCI_EndUndoAction(SciHandle hSci);
// The save point marks the text as it was last loaded or saved; SCI_GetModify tells whether the
// text has moved away from it (an Undo back onto it makes the text unmodified again).
void SCI_SetSavePoint(SciHandle hSci);
bool SCI_GetModify(SciHandle hSci);
// What Enter, a paste and the editor's own commands insert as a line end (SC_EOL_ values).
inline constexpr int SC_EOL_CRLF = 0;
inline constexpr int SC_EOL_CR = 1;
inline constexpr int SC_EOL_LF = 2;
void SCI_SetEOLMode(SciHandle hSci, int mode);
int SCI_GetEOLMode(SciHandle hSci);
void SCI_SetFirstVisibleLine(SciHandle hSci, sptr_t line);
sptr_t SCI_GetFirstVisibleLine(SciHandle hSci);
// Clamps the line, puts the caret at its start with no selection, scrolls it into view.
void SCI_GotoLine(SciHandle hSci, sptr_t line);
void SCI_Tab(SciHandle hSci);
// The indentation the editor's Tab, Shift+Tab and the indent commands use: blanks or a TAB, the
// indent size and the width of a TAB, in columns.
void SCI_SetUseTabs(SciHandle hSci, bool useTabs);
bool SCI_GetUseTabs(SciHandle hSci);
void SCI_SetIndent(SciHandle hSci, int columns);
int SCI_GetIndent(SciHandle hSci);
void SCI_SetTabWidth(SciHandle hSci, int columns);
int SCI_GetTabWidth(SciHandle hSci);
void SCI_BackTab(SciHandle hSci);
sptr_t SCI_GetDirectPointer(SciHandle hSci);
SciFnDirect SCI_GetDirectFunction(SciHandle hSci);
// Both halves of the direct call; empty when hSci is null.
SciDirect SCI_GetDirect(SciHandle hSci);

// Positions, lines and the selection.
sptr_t SCI_GetLength(SciHandle hSci);
sptr_t SCI_GetLineCount(SciHandle hSci);
sptr_t SCI_GetCurrentPos(SciHandle hSci);
sptr_t SCI_GetAnchor(SciHandle hSci);
sptr_t SCI_GetSelectionStart(SciHandle hSci);
sptr_t SCI_GetSelectionEnd(SciHandle hSci);
// Anchor and caret; scrolls the caret into view.
void SCI_SetSel(SciHandle hSci, sptr_t anchor, sptr_t caret);
sptr_t SCI_LineFromPosition(SciHandle hSci, sptr_t pos);
sptr_t SCI_PositionFromLine(SciHandle hSci, sptr_t line);
// The first match of text (cut at a NUL byte) in the range from start towards end; a range with
// start after end searches backwards for the match closest before start. flags are SCFIND_
// values. Returns the match as [start, end), or nothing.
struct SciRange {
    sptr_t start = 0;
    sptr_t end = 0;
    bool operator==(const SciRange&) const = default;
};
std::optional<SciRange> SCI_FindText(SciHandle hSci, int flags, sptr_t start, sptr_t end,
                                     const std::string& text);
// Position just before the line's line-end characters.
sptr_t SCI_GetLineEndPosition(SciHandle hSci, sptr_t line);
// Where the character at pos is drawn, in pixels of the editor's widget, and the height of a
// line of text.
int SCI_PointXFromPosition(SciHandle hSci, sptr_t pos);
int SCI_PointYFromPosition(SciHandle hSci, sptr_t pos);
int SCI_TextHeight(SciHandle hSci, sptr_t line);
// The selection's colour (0x00BBGGRR), also while the editor does not have the focus.
void SCI_SetSelBack(SciHandle hSci, int colour);

// Display: styles, keywords, margin, lexer. Colours are 0x00BBGGRR.
void SCI_StyleSetFore(SciHandle hSci, int style, int colour);
int SCI_StyleGetFore(SciHandle hSci, int style);
void SCI_StyleSetFont(SciHandle hSci, int style, const std::string& fontName);
std::string SCI_StyleGetFont(SciHandle hSci, int style);
void SCI_StyleSetSize(SciHandle hSci, int style, int points);
int SCI_StyleGetSize(SciHandle hSci, int style);
void SCI_StyleSetBold(SciHandle hSci, int style, bool bold);
bool SCI_StyleGetBold(SciHandle hSci, int style);
// Copies the default style (32) to every other style.
void SCI_StyleClearAll(SciHandle hSci);
void SCI_SetKeywords(SciHandle hSci, int keywordSet, const std::string& keywords);
void SCI_SetMarginWidthN(SciHandle hSci, int margin, int pixels);
int SCI_GetMarginWidthN(SciHandle hSci, int margin);
void SCI_SetLexer(SciHandle hSci, int lexer);
int SCI_GetLexer(SciHandle hSci);
void SCI_Colourise(SciHandle hSci, sptr_t start, sptr_t end);
inline constexpr int SC_CP_UTF8 = 65001;
void SCI_SetCodePage(SciHandle hSci, int codePage);
int SCI_GetCodePage(SciHandle hSci);
// Style number of the byte at pos (after colouring).
int SCI_GetStyleAt(SciHandle hSci, sptr_t pos);

// ---- SCIP_ family: through the direct function ------------------------------------------------

// The line with its line-end characters ("" for a line of length 0), every byte.
std::string SCIP_GetLine(SciDirect pSci, sptr_t line);
void SCIP_SetTargetStart(SciDirect pSci, sptr_t pos);
void SCIP_SetTargetEnd(SciDirect pSci, sptr_t pos);
// Replaces [target start, target end) by text; returns the length of the replacement.
sptr_t SCIP_ReplaceTarget(SciDirect pSci, std::string_view text);
void SCIP_GotoLine(SciDirect pSci, sptr_t line);
void SCIP_BeginUndoAction(SciDirect pSci);
void SCIP_EndUndoAction(SciDirect pSci);
sptr_t SCIP_GetCurrentPos(SciDirect pSci);
void SCIP_SetSelectionStart(SciDirect pSci, sptr_t pos);
void SCIP_SetSelectionEnd(SciDirect pSci, sptr_t pos);
sptr_t SCIP_GetSelectionStart(SciDirect pSci);
sptr_t SCIP_GetSelectionEnd(SciDirect pSci);
sptr_t SCIP_LineFromPosition(SciDirect pSci, sptr_t pos);
sptr_t SCIP_PositionFromLine(SciDirect pSci, sptr_t line);
sptr_t SCIP_GetColumn(SciDirect pSci, sptr_t pos);
// Which changes the component reports to the widget (SC_MOD_ flags).
int SCIP_GetModEventMask(SciDirect pSci);
void SCIP_SetModEventMask(SciDirect pSci, int mask);
// The byte at pos; 0 outside the document.
char SCIP_GetCharAt(SciDirect pSci, sptr_t pos);
int SCIP_GetIndent(SciDirect pSci);
int SCIP_GetFoldLevel(SciDirect pSci, sptr_t line);
void SCIP_ToggleFold(SciDirect pSci, sptr_t line);
bool SCIP_GetFoldExpanded(SciDirect pSci, sptr_t line);

// One undo step for every change made while it lives, through either family.
class SciUndoStep {
  public:
    explicit SciUndoStep(SciHandle hSci) : hSci_(hSci) { SCI_BeginUndoAction(hSci_); }
    explicit SciUndoStep(SciDirect pSci) : pSci_(pSci) { SCIP_BeginUndoAction(pSci_); }
    ~SciUndoStep() {
        if (hSci_ != nullptr)
            SCI_EndUndoAction(hSci_);
        else
            SCIP_EndUndoAction(pSci_);
    }
    SciUndoStep(const SciUndoStep&) = delete;
    SciUndoStep& operator=(const SciUndoStep&) = delete;

  private:
    SciHandle hSci_ = nullptr;
    SciDirect pSci_;
};
