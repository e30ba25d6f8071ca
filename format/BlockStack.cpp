/*
 * Turns the block steps of a text into a flat list of blocks and a list of mismatches. Blocks are
 * appended in the order of their openers, while open_ holds indexes into that list, so an index
 * used as a parent or in a mismatch still fits after its block has ended. Step passes the work to
 * Open, Declare or Reach, and Finish ends what is left.
 */
#include "format/BlockStack.h"

#include <algorithm>

BlockStack::BlockStack(std::vector<OutlineBlock> open) : blocks_(std::move(open)) {
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
        // The list is outermost first, so each block stands in the one before it.
        blocks_[k].parent = k == 0 ? OutlineBlock::kNoParent : k - 1;
        open_.push_back(k);
    }
}

std::vector<OutlineBlock> BlockStack::OpenBlocks() const {
    std::vector<OutlineBlock> open;
    open.reserve(open_.size());
    for (const std::size_t b : open_) {
        open.push_back(blocks_[b]);
        // A parent is an index into this stack's list and would mean nothing in another.
        open.back().parent = OutlineBlock::kNoParent;
    }
    return open;
}

OutlineBlock BlockStack::Made(std::size_t line, const BlockStep& step, std::string_view text,
                              std::size_t lead) const {
    OutlineBlock block;
    block.kind = step.kind;
    block.keyword = step.name;
    block.first = block.last = line;
    // Right only while the new block is not yet on open_, so callers push it afterwards.
    block.parent = open_.empty() ? OutlineBlock::kNoParent : open_.back();
    if (TraitsOf(step.kind).named) {
        const auto [begin, end] = HeaderName(text);
        block.name = std::string(text.substr(begin, end - begin));
        // text has lost its indentation: for "SUB Foo" with a lead of 4 the name runs from 8 to 11
        // in the line.
        block.nameBegin = lead + begin;
        block.nameEnd = lead + end;
    }
    return block;
}

void BlockStack::End(std::size_t line, OutlineBlock& block) const {
    // After an earlier statement of the same line, the line itself is the last the block holds.
    block.endedOnLast = line == sameLine_ || line == block.first;
    block.last = block.endedOnLast ? line : line - 1;
}

void BlockStack::Step(std::size_t line, const BlockStep& step, std::string_view text,
                      std::size_t lead) {
    if (step.role == BlockRole::None) return;
    // Has to compare before lastLine_ is overwritten.
    sameLine_ = line == lastLine_ ? line : kNoLine;
    lastLine_ = line;
    switch (step.role) {
    case BlockRole::None: return;
    case BlockRole::Open: return Open(line, step, text, lead);
    case BlockRole::Declare: return Declare(line, step, text, lead);
    case BlockRole::Middle: Reach(line, step); return;
    case BlockRole::Close:
        if (!Reach(line, step)) return;
        // Reach has cut the stack down to the matching block, so it is now the innermost.
        blocks_[open_.back()].last = line;
        blocks_[open_.back()].closed = true;
        open_.pop_back();
        return;
    }
}

void BlockStack::Open(std::size_t line, const BlockStep& step, std::string_view text,
                      std::size_t lead) {
    // Runs before Made, which takes the parent from what is still open.
    if (IsFrameKind(step.kind) && step.kind != BlockKind::CondIf) EndAround(line, step);
    blocks_.push_back(Made(line, step, text, lead));
    open_.push_back(blocks_.size() - 1);
}

// With CLASS, METHOD and IF open, a new METHOD header keeps the CLASS, reports the old METHOD as
// Nested and the IF as OpenAtHeader, and ends both.
void BlockStack::EndAround(std::size_t line, const BlockStep& step) {
    // What may hold it must hold it all the way out: an #IF inside a procedure left open does not.
    std::size_t at = 0;
    while (at < open_.size() && HeaderEncloses(blocks_[open_[at]].kind, step.kind)) ++at;
    if (at == open_.size()) return;
    const auto procedure =
        std::find_if(open_.begin() + static_cast<std::ptrdiff_t>(at), open_.end(),
                     [&](std::size_t b) { return IsProcedure(blocks_[b].kind); });
    if (procedure != open_.end()) {
        const bool inCondIf = Find(BlockKind::CondIf) != open_.size();
        // blocks_.size() is the index the new block gets when Open appends it.
        mismatches_.push_back(
            {BlockMismatch::What::Nested, line, &step, blocks_.size(), *procedure, inCondIf});
    }
    for (std::size_t k = at; k < open_.size(); ++k) {
        OutlineBlock& block = blocks_[open_[k]];
        if (!IsProcedure(block.kind))
            mismatches_.push_back({BlockMismatch::What::OpenAtHeader, line, &step, open_[k]});
        End(line, block);
    }
    open_.resize(at);
}

void BlockStack::Declare(std::size_t line, const BlockStep& step, std::string_view text,
                         std::size_t lead) {
    OutlineBlock block = Made(line, step, text, lead);
    // Never put on open_, so no closer is awaited and the blocks around it stay open.
    block.closed = true;
    blocks_.push_back(std::move(block));
}

std::size_t BlockStack::Find(BlockKind kind) const {
    for (std::size_t at = open_.size(); at-- > 0;)
        if (blocks_[open_[at]].kind == kind) return at;
    return open_.size();
}

bool BlockStack::Reach(std::size_t line, const BlockStep& step) {
    const std::size_t at = Find(step.kind);
    if (at == open_.size()) {
        // Inside a MACRO an unmatched closer or divider is no mismatch.
        if (Find(BlockKind::Macro) == open_.size())
            mismatches_.push_back({BlockMismatch::What::NothingOpen, line, &step});
        return false;
    }
    const bool endMacro = blocks_[open_[at]].kind == BlockKind::Macro;
    for (std::size_t inner = at + 1; inner < open_.size(); ++inner) {
        if (!endMacro)
            mismatches_.push_back(
                {BlockMismatch::What::LeftOpen, line, &step, open_[inner], open_[at]});
        End(line, blocks_[open_[inner]]);
    }
    // The matched block itself stays open: a divider goes on inside it, and Step pops it for a
    // closer.
    open_.resize(at + 1);
    return true;
}

void BlockStack::Finish(std::size_t line) {
    for (const std::size_t b : open_) {
        // Reported at the opener's line and without a step, since no step ended it.
        mismatches_.push_back({BlockMismatch::What::NeverClosed, blocks_[b].first, nullptr, b});
        blocks_[b].last = line;
    }
    open_.clear();
}
