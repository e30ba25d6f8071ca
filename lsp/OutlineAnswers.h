// The answers built from the engine's outline: folding ranges and document symbols, as JSON text
// written directly (a large document has millions of blocks).
#pragma once

#include "lsp/Position.h"

#include <string>
#include <string_view>

// FoldingRange[]: every block that spans lines, from its opener to the line before its closer
// (to its last line when never closed), and every run of comment lines (kind "comment").
std::string FoldingRanges(std::string_view text);

// DocumentSymbol[]: the named blocks, each under the named block it stands in (methods and
// properties in their CLASS or INTERFACE).
std::string DocumentSymbols(std::string_view text, PositionEncoding encoding);
