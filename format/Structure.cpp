/*
 * Follows the block steps of walked lines on a stack, keeps the rule level beside it, and turns
 * the stack's mismatches into reports and those into English text. ReportStructure drives a line
 * walk of its own, while a Format pass calls the listener directly; both end in the same Walk.
 * Lines have to come in text order and Take after the last one, since the level and last line it
 * judges by are simply the latest seen. Line numbers stay engine numbers until the message
 * functions put them through shown.
 */
#include "format/Structure.h"

#include <algorithm>

#include "format/BlockStack.h"
#include "format/LineWalk.h"
#include "format/MismatchReport.h"

namespace {

// About how many lines of a program hold one block, for the room made ahead.
constexpr std::size_t kLinesPerBlock = 4;

// An empty shown tests false, and the engine's number is then printed unchanged.
std::string At(std::size_t line, const ShownLine& shown) {
    return "line " + std::to_string(shown ? shown(line) : line);
}

} // namespace

// The lines with text of one walk, on the block stack, and the lowest level the rules reach.
struct StructureListener::Walk {
    BlockStack stack;
    int lowest = 0;
    int level = 0;
    bool mended = false;
    std::size_t lastLine = 0;

    void Line(std::size_t line, const WalkedLine& walked) {
        // Starting from 0, lowest turns negative only if some line's level does, and it remembers
        // a dip that later lines make up for, which level alone would lose.
        lowest = std::min(lowest, walked.levelAfter);
        level = walked.levelAfter;
        lastLine = line;
        mended = mended || walked.mended;
        for (std::size_t k = 0; k < walked.StepCount(); ++k) stack.Step(line, walked.Step(k));
    }

    std::vector<StructureReport> Finish() {
        stack.Finish(lastLine);
        // Levels 1, 0 give no reports, whatever the stack holds; 0, -1, 0 also end at zero, but
        // lowest is -1, so the mismatches are reported. A mended line lets them through even when
        // the levels balance.
        if (!mended && lowest >= 0 && level == 0) return {};
        std::vector<StructureReport> reports;
        for (const BlockMismatch& m : stack.Mismatches())
            reports.push_back(ReportOf(m, stack.Blocks()));
        return reports;
    }
};

StructureListener::StructureListener(std::size_t lines) : walk_(std::make_unique<Walk>()) {
    walk_->stack.Reserve(lines / kLinesPerBlock);
}
// Defaulted here, where Walk is complete, because unique_ptr cannot delete the type the header
// only declares.
StructureListener::~StructureListener() = default;

void StructureListener::Line(const WalkedLine& line, std::size_t resultLine) {
    walk_->Line(resultLine, line);
}

std::vector<StructureReport> StructureListener::Take() {
    return walk_->Finish();
}

std::vector<StructureReport> ReportStructure(std::string_view document) {
    const SourceLines lines(document, IsLfOnly(DocumentLineEnding(document)));
    FormatState state;
    LineWalk walk(lines, 0, state, FormatOptions{});
    StructureListener structure;
    WalkedLine line;
    while (walk.Next(line))
        if (!line.Blank()) structure.Line(line, line.index);
    return structure.Take();
}

std::string ReportMessage(const StructureReport& r, const ShownLine& shown) {
    using R = StructureReport::What;
    // Copied because a string_view cannot be joined to a std::string with + in every C++ standard.
    const std::string hint(r.hint);
    switch (r.what) {
    case R::NothingOpen:
        return r.step + " at " + At(r.stepLine, shown) + " closes nothing the formatter saw open" +
               hint;
    case R::NotInBlock:
        return r.step + " at " + At(r.stepLine, shown) + " stands in no " + r.block +
               " block the formatter saw open" + hint;
    case R::LeftOpen:
        return r.block + " at " + At(r.blockLine, shown) + " is still open at the " + r.step +
               " of " + At(r.stepLine, shown) + ", which belongs to the " + r.outer + " of " +
               At(r.outerLine, shown) + hint;
    case R::Nested:
        return r.step + " at " + At(r.stepLine, shown) + " starts inside the " + r.outer + " of " +
               At(r.outerLine, shown) + ", which the formatter sees still open and ends there" +
               hint;
    case R::OpenAtHeader:
        return r.block + " at " + At(r.blockLine, shown) + " is still open where the " + r.step +
               " of " + At(r.stepLine, shown) + " starts" + hint;
    // Leaves the switch for the return below, so every path returns without a default case.
    case R::NeverClosed: break;
    }
    return r.block + " at " + At(r.blockLine, shown) + " is still open at the end of the text" +
           hint;
}

std::string ReportBrief(const StructureReport& r, const ShownLine& shown) {
    using R = StructureReport::What;
    switch (r.what) {
    case R::NothingOpen: return r.step + " closes nothing open";
    case R::NotInBlock: return r.step + " outside any " + r.block;
    case R::LeftOpen:
    case R::OpenAtHeader:
        return r.block + " still open at the " + r.step + " of " + At(r.stepLine, shown);
    case R::Nested: return r.step + " inside the " + r.outer + " of " + At(r.outerLine, shown);
    case R::NeverClosed: break;
    }
    return r.block + " never closed";
}
