// The structure report: where the blocks the indentation rules see do not balance, and which
// line most likely did it. It is read off the block stack (BlockStack.h) that the outline comes
// from too.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/Emitter.h"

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

// The structure report of the result of the Format pass it listens to (FormatText, FormatTextTo),
// made from that pass's own walk of the rules: its lines are the lines of the result.
class StructureListener : public PassListener {
  public:
    StructureListener();
    ~StructureListener() override;
    void Line(const WalkedLine& line, std::size_t resultLine) override;
    // The report, once the pass is over.
    std::vector<StructureReport> Take();

  private:
    struct Walk;
    std::unique_ptr<Walk> walk_;
};
