// Keys the editor must not turn into text.
#pragma once

#include "editor/SciOps.h"

// A letter, digit or sign pressed with Alt (not AltGr) or Super inserts nothing: the user was
// reaching for a menu or a desktop key, not typing. The key still reaches every shortcut bound
// to it, and the editor's own Alt commands (Alt+arrows, Alt+Backspace) still work.
void KeepModifiedKeysOutOfText(SciHandle hSci);
