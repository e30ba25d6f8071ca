// The structure report: where the blocks the indentation rules see do not balance, and which
// line most likely did it. It is read off the block stack (BlockStack.h) that the outline comes
// from too.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/Emitter.h"

// One place where the blocks do not balance, with its line numbers as numbers (counted from 1):
// each front end makes its text from it (ReportMessage, ReportBrief) in its own numbering.
struct StructureReport {
    enum class What {
        NothingOpen,  // the closer step of stepLine closes nothing open
        NotInBlock,   // the divider step (ELSE, CASE, ...) stands in no block of kind block
        LeftOpen,     // block is still open at the step of stepLine, which closes outer
        Nested,       // the header step starts inside outer, which it ends
        OpenAtHeader, // block is still open where the header step starts
        NeverClosed,  // block is still open at the end of the text
    };
    What what = What::NothingOpen;
    std::size_t line = 0; // the line to look at
    std::string step;     // the closer, divider or header as written: "NEXT", "ELSE", "SUB"
    std::size_t stepLine = 0;
    std::string block; // the opener of the block named: "FOR", "IF"
    std::size_t blockLine = 0;
    std::string outer; // the block around it, for LeftOpen and Nested
    std::size_t outerLine = 0;
    std::string_view hint; // what the rules cannot see there: "; an IF with ...", or empty
};

// How a front end numbers the lines it shows: from an engine line (from 1) to its own.
using ShownLine = std::function<std::size_t(std::size_t)>;

// The report in full: "NEXT at line 400 closes nothing the formatter saw open; ...", with each
// line number put through shown when one is given.
std::string ReportMessage(const StructureReport& report, const ShownLine& shown = {});
// For a status line: "NEXT closes nothing open".
std::string ReportBrief(const StructureReport& report, const ShownLine& shown = {});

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
    // lines: about how many lines the text has, to make room for its blocks at once.
    explicit StructureListener(std::size_t lines = 0);
    ~StructureListener() override;
    void Line(const WalkedLine& line, std::size_t resultLine) override;
    // The report, once the pass is over.
    std::vector<StructureReport> Take();

  private:
    struct Walk;
    std::unique_ptr<Walk> walk_;
};
