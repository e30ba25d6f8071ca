// The structure report: where the blocks the indentation rules see do not balance, and which
// line most likely did it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct StructureReport {
    std::size_t line = 0; // counted from 1: the line to look at
    std::string message;  // in full: "NEXT at line 400 closes nothing the formatter saw open..."
    std::string brief;    // for a status line: "NEXT closes nothing open"
};

// Runs the rules over document as a whole-document Format does and follows the blocks they
// open and close on a stack: a closer or a divider (ELSE, CASE, ...) whose block is not open, a
// closer that leaves inner blocks open, a procedure that starts inside another, and every block
// still open at the end. Only what the rules see counts: when the level they keep never drops
// below zero and ends at zero, there is no report at all.
std::vector<StructureReport> ReportStructure(std::string_view document);
