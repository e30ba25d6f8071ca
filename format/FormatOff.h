// Format-off regions: from a comment line "' zorvane-format: off" to "' zorvane-format: on", the
// lines are written as they stand while the rules still run over them.
#pragma once

#include <cstddef>
#include <string_view>

enum class FormatOffMarker { None, Off, On };

// The marker a trimmed line is: an apostrophe or the word REM, then the words zorvane-format, a
// colon and off or on, in any letter case, blanks around the words free; nothing else on the line.
FormatOffMarker FindFormatOffMarker(std::string_view trimmedLine);

// StepFormatOff for a line that may be a marker.
bool StepFormatOffAtComment(bool& formatOff, std::string_view trimmedLine);

// Moves the region state over one trimmed line and tells whether the line is part of a region
// (its markers included), to be written byte for byte. Inline, for the one test most lines need:
// outside a region, a line shorter than the shortest marker, or that starts with neither an
// apostrophe nor an R, is none.
inline bool StepFormatOff(bool& formatOff, std::string_view trimmedLine) {
    constexpr std::size_t kShortestMarker = 18; // 'zorvane-format:on
    if (!formatOff &&
        (trimmedLine.size() < kShortestMarker ||
         (trimmedLine.front() != '\'' && trimmedLine.front() != 'r' && trimmedLine.front() != 'R')))
        return false;
    return StepFormatOffAtComment(formatOff, trimmedLine);
}
