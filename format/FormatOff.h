// Regions written as they stand while the rules still run over them: from a comment line
// "' zorvane-format: off" to "' zorvane-format: on", and the blocks the PowerBASIC form designer
// generates, from "#PBFORMS BEGIN ..." to "#PBFORMS END ...", which it expects back unchanged.
#pragma once

#include <cstddef>
#include <string_view>

enum class FormatOffMarker { None, Off, On };

// The marker a trimmed line is: an apostrophe or the word REM, then the words zorvane-format, a
// colon and off or on, in any letter case, blanks around the words free; nothing else on the line.
FormatOffMarker FindFormatOffMarker(std::string_view trimmedLine);

enum class FormsBlockLine { None, Begin, End };

// Whether a trimmed line opens or closes a form designer's block: the metastatement #PBFORMS, then
// the word BEGIN or END, in any letter case, each followed by a blank or the end of the line (the
// block's name and anything else may follow).
FormsBlockLine FindFormsBlockLine(std::string_view trimmedLine);

// Where a walk stands as to the regions. The two kinds are followed apart, so that a marker inside
// a form designer's block, or such a block inside a marked region, ends nothing but its own kind.
struct OffRegions {
    bool marked = false; // between the markers
    bool forms = false;  // inside a #PBFORMS BEGIN ... #PBFORMS END block
    bool Inside() const { return marked || forms; }
};

// StepFormatOff for a line that may open or close a region.
bool StepFormatOffRegion(OffRegions& state, std::string_view trimmedLine);

// Moves the region state over one trimmed line and tells whether the line is part of a region
// (the lines that open and close it included), to be written byte for byte. Inline, for the one
// test most lines need: outside a region, a line shorter than the shortest opening line, or that
// starts with none of an apostrophe, an R and #, is none.
inline bool StepFormatOff(OffRegions& state, std::string_view trimmedLine) {
    constexpr std::size_t kShortestOpening = 12; // #pbforms end
    if (!state.Inside() && (trimmedLine.size() < kShortestOpening ||
                            (trimmedLine.front() != '\'' && trimmedLine.front() != 'r' &&
                             trimmedLine.front() != 'R' && trimmedLine.front() != '#')))
        return false;
    return StepFormatOffRegion(state, trimmedLine);
}
