#include "format/Structure.h"

#include <algorithm>

#include "format/BlockStack.h"
#include "format/LineWalk.h"

namespace {

std::string At(std::size_t line) {
    return "line " + std::to_string(line);
}

// Why a closer of this kind may find its block not open: what the rules still cannot see.
std::string_view NothingOpenHint(BlockKind kind) {
    switch (kind) {
    case BlockKind::For: return "; a FOR after the THEN of a one-line IF is not seen as an opener";
    case BlockKind::Do: return "; a DO after the THEN of a one-line IF is not seen as an opener";
    case BlockKind::While:
        return "; a WHILE after the THEN of a one-line IF is not seen as an opener";
    case BlockKind::Select:
        return "; a SELECT after the THEN of a one-line IF is not seen as an opener";
    case BlockKind::If:
        return "; an IF with a statement after its THEN is a one-line IF and opens nothing";
    default: return "";
    }
}

// Why an opener of this kind may be open when its programmer thought it closed.
std::string_view StillOpenHint(BlockKind kind) {
    switch (kind) {
    case BlockKind::If: return "; an IF with nothing after its THEN opens a block";
    default: return "";
    }
}

// The report of one mismatch; lines counted from 1.
StructureReport Describe(const BlockMismatch& m, const std::vector<OutlineBlock>& blocks) {
    using W = BlockMismatch::What;
    const std::size_t line = m.line + 1;
    const std::string step = m.step ? m.step->name : std::string();
    switch (m.what) {
    case W::NothingOpen: {
        if (m.step->role == BlockRole::Close)
            return {line,
                    step + " at " + At(line) + " closes nothing the formatter saw open" +
                        std::string(NothingOpenHint(m.step->kind)),
                    step + " closes nothing open"};
        const std::string opener(OpenerName(m.step->kind));
        return {line,
                step + " at " + At(line) + " stands in no " + opener +
                    " block the formatter saw open" + std::string(NothingOpenHint(m.step->kind)),
                step + " outside any " + opener};
    }
    case W::LeftOpen: {
        const OutlineBlock& inner = blocks[m.block];
        const OutlineBlock& outer = blocks[m.outer];
        const std::string name(inner.keyword);
        return {inner.first + 1,
                name + " at " + At(inner.first + 1) + " is still open at the " + step + " of " +
                    At(line) + ", which belongs to the " + std::string(outer.keyword) + " of " +
                    At(outer.first + 1) + std::string(StillOpenHint(inner.kind)),
                name + " still open at the " + step + " of " + At(line)};
    }
    case W::Nested: {
        const OutlineBlock& outer = blocks[m.outer];
        const std::string name(outer.keyword);
        return {line,
                step + " at " + At(line) + " starts inside the " + name + " of " +
                    At(outer.first + 1) + ", which the formatter sees still open and ends there" +
                    (m.inCondIf ? "; headers in two #IF blocks are read as two procedures, in the "
                                  "branches of one #IF as alternatives"
                                : ""),
                step + " inside the " + name + " of " + At(outer.first + 1)};
    }
    case W::OpenAtHeader: {
        const OutlineBlock& block = blocks[m.block];
        const std::string name(block.keyword);
        return {block.first + 1,
                name + " at " + At(block.first + 1) + " is still open where the " + step + " of " +
                    At(line) + " starts" + std::string(StillOpenHint(block.kind)),
                name + " still open at the " + step + " of " + At(line)};
    }
    case W::NeverClosed: break;
    }
    const OutlineBlock& block = blocks[m.block];
    const std::string name(block.keyword);
    return {line,
            name + " at " + At(line) + " is still open at the end of the text" +
                std::string(StillOpenHint(block.kind)),
            name + " never closed"};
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
        lowest = std::min(lowest, walked.levelAfter);
        level = walked.levelAfter;
        lastLine = line;
        mended = mended || walked.mended;
        for (std::size_t k = 0; k < walked.StepCount(); ++k) stack.Step(line, walked.Step(k));
    }

    std::vector<StructureReport> Finish() {
        stack.Finish(lastLine);
        if (!mended && lowest >= 0 && level == 0) return {};
        std::vector<StructureReport> reports;
        for (const BlockMismatch& m : stack.Mismatches())
            reports.push_back(Describe(m, stack.Blocks()));
        return reports;
    }
};

StructureListener::StructureListener() : walk_(std::make_unique<Walk>()) {}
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
