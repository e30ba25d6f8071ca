// The outline of a document: every block the indentation rules open and close, with the lines
// it spans and, for procedures and types, its name; and the runs of comment lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "format/Blocks.h"

struct OutlineBlock {
    BlockKind kind = BlockKind::None;
    std::size_t first = 0; // the opener's line, counted from 0
    std::size_t last = 0;  // the closer's line; the last line of the text for a block never closed
    bool closed = false;
    // The name after the keywords of SUB, FUNCTION, METHOD, PROPERTY, CLASS, INTERFACE, TYPE,
    // UNION, ENUM, MACRO and FASTPROC openers, as written, and where it stands in the opener's
    // line (bytes); empty for other blocks.
    std::string name;
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
    std::size_t parent = kNoParent; // the block it stands in, as an index into the list
    static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
};

// A run of two or more comment lines in a row, lines counted from 0.
struct CommentRun {
    std::size_t first = 0;
    std::size_t last = 0;
};

struct Outline {
    std::vector<OutlineBlock> blocks; // in the order of their openers
    std::vector<CommentRun> comments;
};

// Runs the rules over document as a whole-document Format does. A closer closes the innermost
// open block of its kind and every block still open inside it (which then ends on the line
// before); a closer with nothing of its kind open closes nothing.
Outline BuildOutline(std::string_view document);
