// Unified diff of two byte texts, line by line, for --diff.
#pragma once

#include "cli/DiffWriter.h"

#include <string>
#include <string_view>

// The diff of the smallest edit script (see DiffWriter for its form); nothing when the texts are
// equal. Returns false when sink ended it.
bool UnifiedDiffTo(std::string_view path, std::string_view before, std::string_view after,
                   const FormatSink& sink);

// The same diff built whole.
std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after);
