// The editor commands that run the formatting engine on the document or on the selection.
// Options come from AppSettings; each command writes its result back in one undo step.
#pragma once

#include "editor/SciOps.h"

#include <vector>

struct StructureReport;

// Widens a non-empty selection from the start of its first line to the end of its last line
// (without that line's line break). An empty selection stays as it is.
void SciSelectLines(SciHandle hSci);

// Format: the widened selection, or the whole document when nothing is selected.
void SciFormat(SciHandle hSci);
// SciFormat, and after a whole-document Format the structure report of the result, made by the
// same pass (none after a selection).
std::vector<StructureReport> SciFormatReporting(SciHandle hSci);

// Removes the leading spaces of every line of the selection (as it is) or of the whole document;
// beeps on an empty document.
void SciLeftJustify(SciHandle hSci);

// Removes blank lines from the widened selection or the whole document; a text made only of
// blank lines is left as it is.
void SciRemoveBlanks(SciHandle hSci);

// The Plain command: SciLeftJustify, then SciRemoveBlanks when AppSettings.RemoveBlanks, both on
// the selection when there is one (blank lines outside it stay), else on the whole document.
void SciPlain(SciHandle hSci);
