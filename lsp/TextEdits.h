// The smallest whole-line edits that turn one text into another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Lines [firstLine, endLine) of the old text, counted as the protocol counts them, give way to
// text. endLine may be one past the last line: the edit then runs to the end of the text.
struct LineEdit {
    std::size_t firstLine = 0;
    std::size_t endLine = 0;
    std::string text;
};

// Edits, in order and apart, that touch no line that stays as it was. A formatted text keeps the
// non-blank lines of its input in order, so these are paired one for one and only the blank runs
// between them may grow or shrink; when the counts differ, one edit replaces everything between
// the lines the two texts share at their start and end.
std::vector<LineEdit> LineEdits(std::string_view before, std::string_view after);
