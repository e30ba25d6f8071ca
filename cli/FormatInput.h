// One input through the engine, with the command line's own rules around it.
#pragma once

#include "cli/Options.h"

#include <optional>
#include <string>
#include <string_view>

// The result is body followed by finalBreak; kept apart so that adding the line break never
// copies a large body.
struct FormattedText {
    std::string body;
    std::string_view finalBreak; // empty, "\n" or "\r\n"

    bool SameAs(std::string_view input) const;
    std::string Joined() const;
};

// Whole-document Format, or with a range only the bytes of those lines, formatted in context
// (as they sit in the input, with the whole input's line ending). Then the final-line-break rule:
// when the input ends with a line break and the result is not empty and does not, the input's line
// ending is added.
FormattedText FormatInput(std::string_view input, const FormatOptions& options,
                          const std::optional<LineRange>& lines);
