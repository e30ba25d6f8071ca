// The selection a command had before it ran comes back when the command is undone. The editor's
// own Undo leaves an empty caret where the change was; a command that works on the selected
// lines (Quote, UnQuote) records its selection in its undo step instead.
#pragma once

#include "editor/SciOps.h"

// Called inside the command's undo step: on Undo of that step the selection becomes
// [anchor, caret) again.
void SCIP_RecordSelectionForUndo(SciDirect pSci, sptr_t anchor, sptr_t caret);

// Makes the editor put a recorded selection back after the Undo that reaches it, whether the
// Undo came from its own key (Ctrl+Z) or from SCI_Undo.
void RestoreSelectionsOnUndo(SciHandle hSci);
// Puts back at once what the Undo just done recorded; SCI_Undo calls it.
void ApplyUndoSelection(SciHandle hSci);
