// Test texts: the lower-case, comment-free, evenly spaced form of a line that every
// indentation rule is written against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct FormatState;
struct LineSpan;
class SourceLines;

// Position of the comment apostrophe of a line (outside double-quoted text), or npos.
std::size_t FindCommentStart(std::string_view line);

// The code part of a line: the bytes before its comment apostrophe without trailing spaces,
// or the whole line when it has no comment.
std::string_view TrimComment(std::string_view line);

// The test text of a lower-cased line.
std::string NormalizeLine(std::string_view lowerLine);

// Builds the test text of line into out; with lower set, the line is lower-cased on the way.
void NormalizeLineInto(std::string& out, std::string_view line, bool lower);

inline bool EndsWith(std::string_view t, std::string_view x) {
    return t.size() >= x.size() && t.substr(t.size() - x.size()) == x;
}
inline bool BeginsWith(std::string_view t, std::string_view x) {
    return t.size() >= x.size() && t.substr(0, x.size()) == x;
}
inline bool IsContinued(std::string_view testText) {
    return EndsWith(testText, " _ ");
}

// Looks ahead from the current line and sets state.endText to the test text of the statement's
// last physical line; empty when the current line is the last line of the text.
void FindEndOfStatement(FormatState& state, const LineSpan& current, const SourceLines& lines);
