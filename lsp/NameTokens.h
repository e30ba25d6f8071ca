// The names of a line of code as PowerBASIC reads them: identifier tokens outside string literals
// and comments, with the sigil of an equate (%NAME, $NAME) or metastatement (#INCLUDE) and the
// type suffix (a$, n&&) they carry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct NameToken {
    std::size_t begin = 0; // bytes from the line's start
    std::size_t end = 0;
    std::string_view Of(std::string_view line) const { return line.substr(begin, end - begin); }
};

// Every name token of line up to its comment (an apostrophe or REM outside a string).
std::vector<NameToken> NameTokens(std::string_view line);

// Where the line's code ends: its comment's start, or its size.
std::size_t CodeEnd(std::string_view line);

// The form names are compared in: lower-case, without the type suffix, the sigil kept (PowerBASIC
// compares names without regard to letter case, and %A is an equate where A is not).
std::string NameKey(std::string_view name);

// A byte that continues a name.
constexpr bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
