// Where the caret stands, as the status line shows it, and the view kept around it.
#pragma once

#include "editor/SciOps.h"

#include <functional>

class QObject;

struct CaretPlace {
    sptr_t line = 1;     // counted from 1
    sptr_t column = 1;   // counted from 1, a TAB as wide as the editor draws it
    sptr_t selected = 0; // characters selected, line breaks included
};

CaretPlace SCI_CaretPlace(SciHandle hSci);

// Calls moved whenever the caret, the selection or the text may have changed (SCN_UPDATEUI),
// for as long as receiver lives.
void WhenCaretMoves(SciHandle hSci, QObject* receiver, std::function<void()> moved);

// Shows line (counted from 0) unfolded, in the middle of the view when it was out of sight;
// a line already in view stays where it is.
void SCI_CentreLine(SciHandle hSci, sptr_t line);

// The position of column (from 0, TABs as wide as drawn) in line, or the line's end when it is
// shorter.
sptr_t SCI_FindColumn(SciHandle hSci, sptr_t line, sptr_t column);

// Sizes the line-number margin to the digits of the line count in the margin's font (at least
// three digits), so a larger font does not widen it beyond what the numbers need.
void SCI_FitLineNumberMargin(SciHandle hSci);
