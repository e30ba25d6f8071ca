// Unified diff of two byte texts, line by line, for --diff.
#pragma once

#include <string>
#include <string_view>

// "--- path" / "+++ path" headers and hunks with three lines of context; lines are printed with
// their own line breaks, and a last line without one is marked "\ No newline at end of file". Empty
// when the texts are equal.
std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after);
