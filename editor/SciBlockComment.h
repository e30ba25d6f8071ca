// Quote and UnQuote: an apostrophe put in front of, or taken from the front of, each line the
// selection touches (the caret line when nothing is selected). A selection that ends at the start
// of a later line leaves that line alone. Blank lines are never changed. One command is one undo
// step, and its Undo gives back the selection too; afterwards the selection covers the same lines
// as before.
#pragma once

#include "editor/SciOps.h"

// Put "'" before the first byte of every non-blank line, ahead of its indentation.
void SCIP_BlockComment(SciDirect pSci);
// Take away the one apostrophe that follows a line's indentation; the indentation stays.
void SCIP_BlockUncomment(SciDirect pSci);

// The same through the editor's direct function; nothing happens without an editor.
void SCI_BlockComment(SciHandle hSci);
void SCI_BlockUncomment(SciHandle hSci);
