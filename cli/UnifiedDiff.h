// Unified diff of two byte texts, line by line, for --diff.
#pragma once

#include "format/Format.h"

#include <string>
#include <string_view>

// "--- path" / "+++ path" headers and hunks with three lines of context; lines are printed with
// their own line breaks, and a last line without one is marked "\ No newline at end of file".
// Nothing when the texts are equal. The diff goes to sink in pieces of about kDiffPieceSize bytes
// (a longer line goes whole, in a piece of its own); returns false when sink ended it.
inline constexpr std::size_t kDiffPieceSize = 256 * 1024;
bool UnifiedDiffTo(std::string_view path, std::string_view before, std::string_view after,
                   const FormatSink& sink);

// The same diff built whole.
std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after);
