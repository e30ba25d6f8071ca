#include "format/Structure.h"

#include <algorithm>

#include "format/BlockStack.h"
#include "format/LineWalk.h"

namespace {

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
    using R = StructureReport::What;
    StructureReport r;
    r.line = r.stepLine = m.line + 1;
    if (m.step) r.step = m.step->name;
    if (m.block != OutlineBlock::kNoParent) {
        r.block = std::string(blocks[m.block].keyword);
        r.blockLine = blocks[m.block].first + 1;
    }
    if (m.outer != OutlineBlock::kNoParent) {
        r.outer = std::string(blocks[m.outer].keyword);
        r.outerLine = blocks[m.outer].first + 1;
    }
    switch (m.what) {
    case W::NothingOpen:
        r.what = m.step->role == BlockRole::Close ? R::NothingOpen : R::NotInBlock;
        r.block = std::string(OpenerName(m.step->kind));
        r.hint = NothingOpenHint(m.step->kind);
        return r;
    case W::LeftOpen:
        r.what = R::LeftOpen;
        r.line = r.blockLine;
        r.hint = StillOpenHint(blocks[m.block].kind);
        return r;
    case W::Nested:
        r.what = R::Nested;
        if (m.inCondIf)
            r.hint = "; the formatter takes headers in the branches of one #IF as alternatives, "
                     "the outline as two procedures";
        return r;
    case W::OpenAtHeader:
        r.what = R::OpenAtHeader;
        r.line = r.blockLine;
        r.hint = StillOpenHint(blocks[m.block].kind);
        return r;
    case W::NeverClosed: break;
    }
    r.what = R::NeverClosed;
    r.stepLine = 0;
    r.hint = StillOpenHint(blocks[m.block].kind);
    return r;
}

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

std::string ReportMessage(const StructureReport& r, const ShownLine& shown) {
    using R = StructureReport::What;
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
