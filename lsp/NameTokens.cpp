/*
 * Splits one line of source into name tokens in a single walk from left to right. CodeEnd first
 * fixes where the walk stops; string literals and numbers are then jumped over whole, so that
 * letters inside them don't pass for names, and the names left over are returned as byte ranges.
 * NameKey turns a token's text into the form used for comparison. No state is kept from one line
 * to the next.
 */
#include "lsp/NameTokens.h"

#include "bytes/Ascii.h"
#include "format/Comments.h"

namespace {

constexpr bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsSuffixByte(char c) {
    return c == '%' || c == '&' || c == '!' || c == '#' || c == '$' || c == '@' || c == '?';
}

// The end of a number literal from at: digits, a point, an exponent, its type suffix; &H1F, &O17
// and &B101 with their digits.
std::size_t NumberEnd(std::string_view line, std::size_t at) {
    // Steps over the & and the radix letter, both of which StartsRadixNumber has found present. An
    // exponent's sign ends the literal early: 1E+5 is passed as 1E and then 5, and neither part
    // yields a name.
    if (line[at] == '&') at += 2;
    while (at < line.size() && (IsNameByte(line[at]) || line[at] == '.')) ++at;
    while (at < line.size() && IsSuffixByte(line[at])) ++at;
    return at;
}

bool StartsRadixNumber(std::string_view line, std::size_t at) {
    if (line[at] != '&' || at + 1 >= line.size()) return false;
    const char radix = LowerAscii(line[at + 1]);
    return radix == 'h' || radix == 'o' || radix == 'b' || radix == 'q';
}

bool StartsNumber(std::string_view line, std::size_t at, bool afterName) {
    const char c = line[at];
    return (c >= '0' && c <= '9') || (!afterName && StartsRadixNumber(line, at));
}

// %NAME, $NAME, #INCLUDE: the sigil starts the name.
bool StartsSigil(std::string_view line, std::size_t at, std::size_t end, bool afterName) {
    const char c = line[at];
    return (c == '%' || c == '$' || c == '#') && !afterName && at + 1 < end &&
           IsLetter(line[at + 1]);
}

} // namespace

std::size_t CodeEnd(std::string_view line) {
    bool inString = false;
    std::size_t end = line.size();
    for (std::size_t at = 0; at < line.size(); ++at) {
        // A doubled quote flips the flag twice, so the string goes on after it and a later
        // apostrophe inside it starts no comment.
        if (line[at] == '"') inString = !inString;
        if (!inString && line[at] == '\'') {
            end = at;
            break;
        }
    }
    const std::size_t rem = FindRemComment(line);
    return rem < end ? rem : end;
}

std::vector<NameToken> NameTokens(std::string_view line) {
    std::vector<NameToken> tokens;
    const std::size_t end = CodeEnd(line);
    std::size_t at = 0;
    while (at < end) {
        const char c = line[at];
        if (c == '"') {
            const std::size_t close = line.find('"', at + 1);
            at = close == std::string_view::npos || close >= end ? end : close + 1;
            continue;
        }
        const bool afterName = at > 0 && IsNameByte(line[at - 1]);
        if (StartsNumber(line, at, afterName)) {
            at = NumberEnd(line, at);
            continue;
        }
        const bool sigil = StartsSigil(line, at, end, afterName);
        if (!sigil && !IsLetter(c)) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        // StartsSigil has checked the letter after the sigil, so both bytes can be passed at once.
        // In a%b the suffix loop below gives the % to a, and b starts a token of its own.
        at += sigil ? 2 : 1;
        while (at < end && IsNameByte(line[at])) ++at;
        while (at < end && IsSuffixByte(line[at])) ++at;
        tokens.push_back({begin, at});
    }
    return tokens;
}

std::string NameKey(std::string_view name) {
    // Only the end is trimmed, and at least one byte stays: %Name& becomes %name, while a$ and A%
    // share the key a.
    std::size_t size = name.size();
    while (size > 1 && IsSuffixByte(name[size - 1])) --size;
    std::string key(name.substr(0, size));
    for (char& c : key) c = LowerAscii(c);
    return key;
}
