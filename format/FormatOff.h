// Format-off regions: from a comment line "' zorvane-format: off" to "' zorvane-format: on", the
// lines are written as they stand while the rules still run over them.
#pragma once

#include <string_view>

enum class FormatOffMarker { None, Off, On };

// The marker a trimmed line is: an apostrophe or the word REM, then the words zorvane-format, a
// colon and off or on, in any letter case, blanks around the words free; nothing else on the line.
FormatOffMarker FindFormatOffMarker(std::string_view trimmedLine);

// Moves the region state over one trimmed line and tells whether the line is part of a region
// (its markers included), to be written byte for byte.
bool StepFormatOff(bool& formatOff, std::string_view trimmedLine);
