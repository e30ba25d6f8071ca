// The answers built from the engine's outline: folding ranges and document symbols.
#pragma once

#include "lsp/Position.h"

#include <nlohmann/json.hpp>

#include <string_view>

// FoldingRange[]: every block that spans lines, from its opener to the line before its closer
// (to its last line when never closed), and every run of comment lines (kind "comment").
nlohmann::json FoldingRanges(std::string_view text);

// DocumentSymbol[]: the named blocks, each under the named block it stands in (methods and
// properties in their CLASS or INTERFACE).
nlohmann::json DocumentSymbols(std::string_view text, PositionEncoding encoding);
