// Line splitting shared by every pass of the engine.
#pragma once

#include "bytes/Ascii.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "format/Format.h"

// The line that starts at pos: a break is CR LF or a lone LF. Inline: its result is taken apart
// at once by every caller, which a result returned through memory would stall.
inline LineSpan LineAt(std::string_view text, std::size_t pos) {
    const auto lf = text.find('\n', pos);
    if (lf == std::string_view::npos) return {pos, text.size(), text.size()};
    const std::size_t end = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
    return {pos, end, lf + 1};
}

// True when eol is a lone LF: such documents also lose CR bytes at the end of trimmed lines.
inline bool IsLfOnly(std::string_view eol) {
    return eol == "\n";
}

inline bool IsBlankByte(char c) {
    return c == ' ' || c == '\t';
}

// Writes bytes at w and returns the end of them. An empty view may have no bytes at all, which
// memcpy may not get.
inline char* CopyBytes(char* w, std::string_view bytes) {
    if (!bytes.empty()) std::memcpy(w, bytes.data(), bytes.size());
    return w + bytes.size();
}

// Removes leading spaces and tabs and trailing spaces and tabs (and CR bytes when lfOnly).
std::string_view TrimLine(std::string_view line, bool lfOnly);

// Appends lines to out, joined with eol. With dropLeadingEmpty (a whole document) the result
// never begins with blank lines: empty lines before the first written line are dropped.
class LineJoiner {
  public:
    LineJoiner(std::string& out, std::string_view eol, bool dropLeadingEmpty = false)
        : out_(out), eol_(eol), dropLeadingEmpty_(dropLeadingEmpty) {}

    // Starts a line; its bytes are appended to Text() by the caller.
    void Begin() {
        if (any_) out_.append(eol_);
        any_ = true;
        ++count_;
    }
    void Add(std::string_view line) {
        Begin();
        out_.append(line);
    }
    void AddEmpty(int count) {
        if (SkipsEmpty()) return;
        for (int k = 0; k < count; ++k) Begin();
    }
    bool SkipsEmpty() const { return dropLeadingEmpty_ && !any_; }
    bool Any() const { return any_; }
    // The lines begun so far.
    std::size_t Count() const { return count_; }
    std::string& Text() { return out_; }

  private:
    std::string& out_;
    std::string_view eol_;
    bool dropLeadingEmpty_;
    bool any_ = false;
    std::size_t count_ = 0;
};
