// A header comment stays with its procedure: the blank lines put before a procedure start go
// before the whole-line comments directly above it, not between them and the header.
#pragma once

#include <string_view>

#include "format/FormatState.h"

struct WalkedLine;

// Whether a trimmed line is a whole-line comment: it starts with an apostrophe or a REM comment.
bool IsWholeLineComment(std::string_view trimmedLine);

// Moves the procedure blank lines of a written line (blank lines managed): a header directly below
// a whole-line comment gets none, and the first comment of a block of whole-line comments with no
// blank line among them that ends directly above a procedure start gets procB. state is the
// rule state after line, before its blank-line run is cleared; lines are the walk's.
void PlaceHeaderComment(FormatState& state, WalkedLine& line, const SourceLines& lines, int procB);
