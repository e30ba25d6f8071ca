// A misread stays where it is: the level the rules keep never goes below 0, and a stray opener
// or closer put into one procedure of a text changes no line of any other procedure. Shared by
// the engine tests and the fuzz target, so it uses no test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/Format.h"
#include "format/LineWalk.h"
#include "tests/format/FormatProperties.h"

namespace properties {

// The level before and after every line is 0 or more.
inline std::string CheckLevelNeverNegative(std::string_view text, const FormatOptions& options) {
    const SourceLines lines(text, IsLfOnly(DocumentLineEnding(text)));
    FormatState state;
    state.IndentSize = options.IndentSize;
    LineWalk walk(lines, 0, state, options);
    WalkedLine line;
    while (walk.Next(line))
        if (line.levelBefore < 0 || line.levelAfter < 0)
            return "line " + std::to_string(line.index + 1) + " leaves the level at " +
                   std::to_string(line.levelAfter);
    return {};
}

namespace locality_detail {

// Lines that stand inside a procedure and keep to it: no procedure, container, #IF, PREFIX or
// format-off line of their own, no continued line and nothing that names a procedure's END.
inline bool KeepsToItsProcedure(std::string_view line) {
    std::string lower;
    for (const char c : line) lower.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    static constexpr std::string_view kWords[] = {
        "sub",       "function", "macro",    "class",    "type",    "union",    "enum",
        "interface", "method",   "property", "prefix",   "asmdata", "fastproc", "#",
        "_",         "zorvane",  "\r",       "callback", "thread",  "override"};
    for (const std::string_view word : kWords)
        if (lower.find(word) != std::string::npos) return false;
    return true;
}

// The openers, closers and headers put into a procedure: each is a misread for the lines around.
inline constexpr std::string_view kStrays[] = {"FOR i = 1 TO 2",
                                               "NEXT",
                                               "IF a THEN",
                                               "END IF",
                                               "ELSE",
                                               "DO",
                                               "LOOP",
                                               "SELECT CASE x",
                                               "CASE 1",
                                               "END SELECT",
                                               "WHILE a",
                                               "WEND",
                                               "TRY",
                                               "END TRY",
                                               "#IF %DEF(%X)",
                                               "#ELSE",
                                               "#ENDIF",
                                               "END SUB",
                                               "SUB Inner",
                                               "FUNCTION f() AS LONG",
                                               "END FUNCTION",
                                               "TYPE T",
                                               "CLASS C",
                                               "MACRO M",
                                               "PREFIX \"a.\"",
                                               "x = 0 : FOR j = 1 TO 3",
                                               "CASE 2 : IF b THEN",
                                               "type = 1",
                                               "END MACRO",
                                               "END CLASS"};

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) out.append(k ? "\r\n" : "").append(lines[k]);
    return out;
}

} // namespace locality_detail

// The lines of text that keep to a procedure, dealt out to three SUBs; then a stray line (chosen
// by seed) put into one of them. Formatted with the lines as they stand, every line of the other
// SUBs must be the same in both.
inline std::string CheckMisreadStaysInItsProcedure(std::string_view text, std::uint32_t seed) {
    using namespace locality_detail;
    std::vector<std::string> body[3];
    std::size_t count = 0;
    for (const std::string_view line : RawLines(text))
        if (KeepsToItsProcedure(line)) body[count++ % 3].emplace_back(line);
    const std::size_t into = seed % 3;
    const std::string_view stray = kStrays[(seed / 3) % std::size(kStrays)];
    const std::size_t at = (seed / 97) % (body[into].size() + 1);

    auto compose = [&](bool withStray, std::size_t& bodyFirst, std::size_t& bodyEnd) {
        std::vector<std::string> lines;
        for (std::size_t p = 0; p < 3; ++p) {
            lines.push_back("SUB P" + std::to_string(p));
            if (p == into) bodyFirst = lines.size();
            for (std::size_t k = 0; k <= body[p].size(); ++k) {
                if (p == into && k == at && withStray) lines.emplace_back(stray);
                if (k < body[p].size()) lines.push_back(body[p][k]);
            }
            if (p == into) bodyEnd = lines.size();
            lines.push_back("END SUB");
        }
        return Joined(lines);
    };
    std::size_t first = 0, end = 0, strayFirst = 0, strayEnd = 0;
    const std::string plain = compose(false, first, end);
    const std::string misread = compose(true, strayFirst, strayEnd);
    FormatOptions options;
    options.ManageBlankLines = false;
    const std::string a = FormatDocument(plain, options);
    const std::string b = FormatDocument(misread, options);
    const auto linesA = RawLines(a);
    const auto linesB = RawLines(b);
    if (linesA.size() + 1 != linesB.size()) return "the stray line changed the number of lines";
    for (std::size_t k = 0; k < linesA.size(); ++k) {
        if (k >= first && k <= end) continue; // its body and its END SUB
        const std::string_view other = linesB[k < first ? k : k + 1];
        if (linesA[k] == other) continue;
        std::string what = "\"";
        what.append(stray).append("\" in SUB P").append(std::to_string(into));
        what.append(" changes line ").append(std::to_string(k + 1)).append(": ");
        what.append(Shown(linesA[k])).append(" became ").append(Shown(other));
        return what;
    }
    return {};
}

} // namespace properties
