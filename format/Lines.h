// Line splitting shared by every pass of the engine.
#pragma once

#include <cstddef>
#include <string_view>

#include "format/Format.h"

// The line that starts at pos: a break is CR LF or a lone LF.
LineSpan LineAt(std::string_view text, std::size_t pos);

// True when eol is a lone LF: such documents also lose CR bytes at the end of trimmed lines.
inline bool IsLfOnly(std::string_view eol) {
    return eol == "\n";
}

inline bool IsBlankByte(char c) {
    return c == ' ' || c == '\t';
}

inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Removes leading spaces and tabs and trailing spaces and tabs (and CR bytes when lfOnly).
std::string_view TrimLine(std::string_view line, bool lfOnly);

// Appends the lines of out, one by one, joined with eol.
class LineJoiner {
  public:
    LineJoiner(std::string& out, std::string_view eol) : out_(out), eol_(eol) {}
    void Add(std::string_view line) {
        if (any_) out_.append(eol_);
        out_.append(line);
        any_ = true;
    }
    void AddEmpty(int count) {
        for (int k = 0; k < count; ++k) Add({});
    }
    bool Any() const { return any_; }

  private:
    std::string& out_;
    std::string_view eol_;
    bool any_ = false;
};
