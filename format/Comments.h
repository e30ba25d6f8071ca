// Comment spacing and the TAB rule of output lines.
#pragma once

#include <string>
#include <string_view>

// The line with the spaces after its comment apostrophe replaced by pad spaces and the comment's
// trailing spaces removed; the line unchanged when it has no comment. A negative pad acts as 0.
std::string StandardizeComment(std::string_view line, int pad);

// Appends a trimmed line to out as the pass writes it: every TAB outside double-quoted text
// turned into a space (a TAB inside a string literal is program data and stays), and, when pad
// is given, its comment respaced. commentStart is the line's comment apostrophe or npos, and
// tabInCode whether a TAB stands before it.
void AppendOutputLine(std::string& out, std::string_view line, std::size_t commentStart,
                      bool tabInCode, const int* pad);
