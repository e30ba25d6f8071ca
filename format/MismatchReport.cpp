/*
 * Turns a BlockMismatch, which holds 0-based lines and indexes into the block list, into a
 * StructureReport with 1-based lines, keywords copied out as strings and a hint on how the rules
 * may have misread the source. The fields common to all kinds are filled first; the switch then
 * corrects them for each kind.
 */
#include "format/MismatchReport.h"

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

} // namespace

StructureReport ReportOf(const BlockMismatch& m, const std::vector<OutlineBlock>& blocks) {
    using W = BlockMismatch::What;
    using R = StructureReport::What;
    StructureReport r;
    // Both start at the line of the mismatch; the cases below move one of them when the report
    // belongs elsewhere.
    r.line = r.stepLine = m.line + 1;
    if (m.step) r.step = m.step->name;
    // kNoParent marks an absent block, so it must not be used as an index.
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
        // This case reads m.step without a test, so a NothingOpen mismatch must carry its step.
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
    // No step belongs to this kind, and 0 can't be mistaken for a real line, as those count from
    // 1.
    r.stepLine = 0;
    r.hint = StillOpenHint(blocks[m.block].kind);
    return r;
}
