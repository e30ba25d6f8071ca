// A range of lines formatted as it sits in its document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format/Format.h"

// Formats the lines of document from the one that starts at begin to the one that ends at end
// (begin a line start, end a line end, begin <= end) in context: the lines before them are run
// through the indentation rules as a whole-document Format runs them, and the range starts with
// the rule state they leave (level, continuation, context flags, format-off region), with the
// look-ahead of continued statements over the whole document. Blank lines are counted afresh
// from the range's first line, which is then formatted as a selection is. Returns the range's
// new text, joined with the document's line ending; the bytes outside it are not part of it.
// Throws std::length_error as FormatText does.
std::string FormatRangeInContext(std::string_view document, std::size_t begin, std::size_t end,
                                 const FormatOptions& options);
