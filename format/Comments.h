// Comment spacing and the TAB rule of output lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where the line's REM comment starts, or npos: the word REM in any letter case at the start of
// the line (after blanks) or after a colon outside a string (blanks allowed between), followed by
// a blank, a TAB or the end of the line. A comment apostrophe before it means there is none: the
// REM is then comment text itself.
std::size_t FindRemComment(std::string_view line);

// The line with its comment respaced: text after the apostrophe led by fewer than pad spaces gets
// spaces up to pad; text led by pad or more blanks, or by a TAB, keeps them; the comment's trailing
// blanks are removed; an apostrophe with no text after it gets no pad. The line unchanged when it
// has no comment or when the apostrophe stands inside a REM comment. A negative pad acts as 0.
std::string StandardizeComment(std::string_view line, int pad);

// A trimmed line as the pass writes it, in parts: code, rem, then (when hasComment) an apostrophe,
// pad spaces and comment. In code every TAB outside double-quoted text becomes a space when
// tabInCode is set (a TAB inside a string literal is program data and stays); rem (a REM comment
// that ends the code) and comment are the programmer's text and go out as they stand, TABs
// included.
struct OutputLineParts {
    std::string_view code;
    bool tabInCode = false;
    std::string_view rem;
    bool hasComment = false;
    std::size_t pad = 0;
    std::string_view comment;
};
OutputLineParts SplitOutputLine(std::string_view line, std::size_t commentStart, bool tabInCode,
                                const int* pad);

// Appends bytes of code (a line's, given in order in pieces of any size) with the TABs outside
// double-quoted text as spaces; inString carries from one piece to the next. CopyCodeTabsAsSpaces
// writes them at w instead, and returns the end of what it wrote.
void AppendCodeTabsAsSpaces(std::string& out, std::string_view bytes, bool& inString);
char* CopyCodeTabsAsSpaces(char* w, std::string_view bytes, bool& inString);

// Writes a trimmed line at w as the pass writes it, and returns the end of what it wrote: every
// TAB of its code outside double-quoted text turned into a space (a TAB inside a string literal
// is program data and stays, and so is one in comment text), and, when pad is given, its comment
// respaced as StandardizeComment does. commentStart is the line's comment apostrophe or npos, and
// tabInCode whether a TAB stands before it. w must have room for the line and *pad bytes more.
char* WriteOutputLine(char* w, std::string_view line, std::size_t commentStart, bool tabInCode,
                      const int* pad);
