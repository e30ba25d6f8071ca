// The outline of a document: every block the indentation rules open and close (the block stack's,
// BlockStack.h), with the lines it spans and, for procedures and types, its name; and the runs of
// comment lines.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "format/BlockStack.h"

// A run of two or more comment lines in a row, lines counted from 0.
struct CommentRun {
    std::size_t first = 0;
    std::size_t last = 0;
};

struct Outline {
    std::vector<OutlineBlock> blocks; // in the order of their openers, lines counted from 0
    std::vector<CommentRun> comments;
};

// Runs the rules over document as a whole-document Format does.
Outline BuildOutline(std::string_view document);
