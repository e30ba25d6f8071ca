// The one stack of open blocks. It follows the block steps of the walked lines; the outline (and
// with it the folding ranges and document symbols) and the structure report are both read off
// it, so they cannot disagree.
//
// A closer closes the innermost open block of its kind, a divider (ELSE, CASE, CATCH, #ELSEIF)
// divides it; either closes every block still open inside it first, which then ends on the line
// before. A header of a procedure or container ends the blocks still open around it, up to what
// may hold it (an #IF, or a CLASS or INTERFACE for its METHOD), so procedures never nest. A
// closer or divider with nothing of its kind open changes nothing. A MACRO may hold half
// a block: a closer with nothing open inside it, and a block its END MACRO closes, are no
// mismatch.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "format/Blocks.h"

struct OutlineBlock {
    BlockKind kind = BlockKind::None;
    std::string_view keyword; // the opener as the rules name it: "IF", "CLASS METHOD"
    std::size_t first = 0;    // the opener's line
    std::size_t last = 0;     // the closer's line; the last line seen for a block never closed
    bool closed = false;      // by a closer of its kind (a one-line declaration is closed too)
    bool endedOnLast = false; // ended by a later statement of its last line, which is not its own
    // For named kinds the name after the header's keywords, as written, and where it stands in
    // the opener's line (bytes from the line's start); empty for other blocks.
    std::string name;
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
    std::size_t parent = kNoParent; // the block it stands in, as an index into the list
    static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
};

// Where the steps do not balance, in the order found; blocks are indexes into Blocks().
struct BlockMismatch {
    enum class What {
        NothingOpen,  // a closer or divider whose block is not open
        LeftOpen,     // block still open at the step of line, which closes or divides outer
        Nested,       // procedure block starts while procedure outer is open, which then ends
        OpenAtHeader, // block is still open where the header of line starts, which ends it
        NeverClosed,  // block still open at the end of the text
    };
    What what;
    std::size_t line = 0; // the step's line
    const BlockStep* step = nullptr;
    std::size_t block = OutlineBlock::kNoParent;
    std::size_t outer = OutlineBlock::kNoParent;
    bool inCondIf = false; // Nested: an #IF block is open around it
};

class BlockStack {
  public:
    BlockStack() = default;
    // Goes on from a stack whose open blocks were these, outermost first (OpenBlocks),
    // so that a walk can be taken up again part way through the text.
    explicit BlockStack(std::vector<OutlineBlock> open);
    // The blocks still open, outermost first, each with no parent.
    std::vector<OutlineBlock> OpenBlocks() const;

    // The step of a line with text; the line numbers only ever grow. For a named opener, line
    // is the line's text and lead the bytes of indentation cut off before it.
    void Step(std::size_t line, const BlockStep& step, std::string_view text = {},
              std::size_t lead = 0);
    // The text ends after line: every block still open ends there.
    void Finish(std::size_t line);

    // Room for this many blocks, for a walk over a text of known size.
    void Reserve(std::size_t blocks) { blocks_.reserve(blocks); }
    const std::vector<OutlineBlock>& Blocks() const { return blocks_; }
    std::vector<OutlineBlock> TakeBlocks() { return std::move(blocks_); }
    const std::vector<BlockMismatch>& Mismatches() const { return mismatches_; }

  private:
    void Open(std::size_t line, const BlockStep& step, std::string_view text, std::size_t lead);
    void Declare(std::size_t line, const BlockStep& step, std::string_view text, std::size_t lead);
    // The innermost open block of kind as a place in open_, or open_.size().
    std::size_t Find(BlockKind kind) const;
    // A header of a frame kind ends the blocks open around it, up to what may enclose it.
    void EndAround(std::size_t line, const BlockStep& step);
    // Closes or divides open_[at] at line: the blocks inside it end on the line before.
    bool Reach(std::size_t line, const BlockStep& step);
    OutlineBlock Made(std::size_t line, const BlockStep& step, std::string_view text,
                      std::size_t lead) const;

    std::vector<OutlineBlock> blocks_;
    std::vector<std::size_t> open_; // indexes of the blocks still open, innermost last
    std::vector<BlockMismatch> mismatches_;
    // Ends block at the step of line: on the line before, or on that line itself when an earlier
    // statement of it took a step already (or the block opened there).
    void End(std::size_t line, OutlineBlock& block) const;
    static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
    std::size_t lastLine_ = kNoLine; // the line of the last step
    std::size_t sameLine_ = kNoLine; // the line of this step when an earlier step was on it
};
