// What the editor shows of the engine's outline: the fold level of every line and the list of
// procedures and types, both read off the one block stack (format/Outline.h).
#pragma once

#include "format/Outline.h"

#include <cstddef>
#include <string>
#include <vector>

// The editor's fold levels (SC_FOLDLEVELBASE and up, the header flag on a block's first line)
// for lineCount lines. A block folds from its opener to the line before its closer, as the
// language server's folding ranges do, so the closer stays in sight; a run of comment lines
// folds under its first line.
std::vector<int> FoldLevels(const Outline& outline, std::size_t lineCount);

// One entry of the procedure list.
struct ProcedureEntry {
    std::string label;     // "SUB Main", "CLASS METHOD Draw"
    std::size_t line = 0;  // the header's line, counted from 0
    std::size_t last = 0;  // the block's last line
    std::size_t depth = 0; // how many entries it stands in
    std::size_t parent = kNoEntry;
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
};

// Every named block the outline lists as a symbol (SUB, FUNCTION, METHOD, PROPERTY, CLASS,
// INTERFACE, TYPE, UNION, ENUM, MACRO), in the order of their headers, each after the entry it
// stands in.
std::vector<ProcedureEntry> Procedures(const Outline& outline);

// The innermost entry whose lines hold line, or ProcedureEntry::kNoEntry.
std::size_t EntryAt(const std::vector<ProcedureEntry>& entries, std::size_t line);
