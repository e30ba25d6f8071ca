// Indentation as the user types, by the engine's own rules: a new line starts at the indentation
// of the line above, one level deeper after a line that opens a block, and a line that starts
// with a closer or divider (END IF, NEXT, ELSE, CASE ...) moves out to its opener's level as
// soon as its first words are complete.
#pragma once

#include "editor/SciOps.h"

#include <string_view>
#include <vector>

// How many columns the rules put line deeper (or, negative, shallower) than the last line of
// above, with indentSize spaces a level. above runs down from a line the rules see at level 0;
// blank lines in it are skipped.
int RuleIndentChange(const std::vector<std::string_view>& above, std::string_view line,
                     int indentSize);

// After the editor added the character ch: Enter indents the new line (and first moves the line
// it ended out when that line is a closer); a blank after a line's first words moves that line
// out when it is a closer.
void SCI_AutoIndentAfter(SciHandle hSci, int ch, int indentSize);
