// Test texts: the lower-case, comment-free, evenly spaced form of a line that every
// indentation rule is written against.
#pragma once

#include <algorithm>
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

// The words the indentation rules look for anywhere in a test text, not only at its start or its
// end (IndentRules.cpp: the has and tailAfter columns, and the end text of a continued IF, FOR or
// DO).
inline constexpr std::string_view kInnerWords[] = {"=",     "goto ",       "next ",      "then ",
                                                   "else ", "loop while ", "loop until "};

// Holds one test text at a time; building the next reuses the memory of the last.
//
// A test text longer than condenseFrom bytes is condensed as it is built, so that a line of any
// length costs a bounded buffer: its first and last kCondensedEnd bytes stay, and what stood
// between them becomes "_", then each inner word it held followed by "_", then "._" when it held
// a byte a label cannot hold, then a quote when it held an odd number of them. No rule can tell the
// two apart: every prefix and suffix a rule tests is shorter than an end, "_" and "." occur in no
// inner word (so none is made or broken across them), an inner word that the middle held is still
// there, before the end, as the last one when the end holds none; and a label line, whose words are
// label bytes only, stays one.
class TestTextBuffer {
  public:
    static constexpr std::size_t kCondensedEnd = 64;
    static constexpr std::size_t kCondenseFrom = 64 * 1024;
    explicit TestTextBuffer(std::size_t condenseFrom = kCondenseFrom)
        : condenseFrom_(std::max(condenseFrom, 4 * kCondensedEnd)) {}

    // Builds the test text of line; with lower set, the line is lower-cased on the way. When
    // given, commentStart receives the comment apostrophe's position (or npos) and tabInCode
    // whether a TAB stands before it.
    std::string_view Build(std::string_view line, bool lower, std::size_t* commentStart = nullptr,
                           bool* tabInCode = nullptr);
    // Build(code, true) for the code of a line: the bytes before its comment apostrophe (which
    // hold none outside double-quoted text), in one loop over them.
    // readable: how many bytes may be read from code.data() on; a word with sixteen readable
    // bytes from its start is read sixteen bytes at once.
    std::string_view BuildCode(std::string_view code, std::size_t readable = 0);
    std::string_view View() const { return {bytes_.data(), size_}; }
    // The length from which it condenses, for a buffer that builds alike.
    std::size_t CondenseFrom() const { return condenseFrom_; }
    void Clear() { size_ = 0; }

  private:
    // Drops the middle of bytes_[0, length) into the summary; returns the new length.
    std::size_t Condense(std::size_t length);
    // Puts the summary between the first end and the rest; returns the new length.
    std::size_t InsertSummary(std::size_t length);

    std::string bytes_;
    std::size_t size_ = 0;
    std::size_t condenseFrom_;
    bool condensed_ = false;
    unsigned innerWords_ = 0; // bit k: kInnerWords[k] stood in the dropped middle
    bool middleNotLabel_ = false;
    bool middleQuotes_ = false; // an odd number of quotes stood in the dropped middle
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
// The bytes of a label word.
inline bool IsLabelByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':' || c == '_';
}
inline bool IsContinued(std::string_view testText) {
    return EndsWith(testText, " _ ");
}
