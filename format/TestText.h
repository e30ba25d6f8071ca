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

// Holds one test text at a time; building the next reuses the memory of the last.
class TestTextBuffer {
  public:
    // Builds the test text of line; with lower set, the line is lower-cased on the way. When
    // given, commentStart receives the comment apostrophe's position (or npos) and tabInCode
    // whether a TAB stands before it.
    std::string_view Build(std::string_view line, bool lower, std::size_t* commentStart = nullptr,
                           bool* tabInCode = nullptr);
    std::string_view View() const { return {bytes_.data(), size_}; }
    void Clear() { size_ = 0; }

  private:
    std::string bytes_;
    std::size_t size_ = 0;
};

// Byte loops rather than memcmp: the keywords compared are a few bytes long.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (a[k] != b[k]) return false;
    return true;
}
inline bool EndsWith(std::string_view t, std::string_view x) {
    return t.size() >= x.size() && SameBytes(t.data() + (t.size() - x.size()), x.data(), x.size());
}
inline bool BeginsWith(std::string_view t, std::string_view x) {
    return t.size() >= x.size() && SameBytes(t.data(), x.data(), x.size());
}
inline bool IsContinued(std::string_view testText) {
    return EndsWith(testText, " _ ");
}

// Looks ahead from the current line and sets state.endText to the test text of the statement's
// last physical line; empty when the current line is the last line of the text.
void FindEndOfStatement(FormatState& state, const LineSpan& current, const SourceLines& lines);
