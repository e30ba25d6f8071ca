/*
 * Matches keywords by taking them off the front of a view, so each test starts where the last one
 * ended. StepFormatOffRegion picks a matcher by the line's first byte and changes at most one flag
 * of the caller's OffRegions. That state carries from line to line, so lines must come in document
 * order.
 */
#include "format/FormatOff.h"

#include "format/Lines.h"

namespace {

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
}

// Takes word off the front of text, in any letter case.
bool TakeWord(std::string_view& text, std::string_view word) {
    if (text.size() < word.size()) return false;
    // Only text is folded, so word must be given in lower case; on a mismatch text stays whole for
    // the next try.
    for (std::size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(text[i]) != word[i]) return false;
    text.remove_prefix(word.size());
    return true;
}

} // namespace

FormatOffMarker FindFormatOffMarker(std::string_view line) {
    if (line.starts_with('\'')) {
        line.remove_prefix(1);
    } else if (TakeWord(line, "rem") && !line.empty() && IsBlankByte(line.front())) {
        // REM needs a blank after it, as every REM comment does
    } else {
        return FormatOffMarker::None;
    }
    SkipBlanks(line);
    if (!TakeWord(line, "zorvane-format")) return FormatOffMarker::None;
    SkipBlanks(line);
    if (!TakeWord(line, ":")) return FormatOffMarker::None;
    SkipBlanks(line);
    FormatOffMarker marker = FormatOffMarker::None;
    if (TakeWord(line, "off"))
        marker = FormatOffMarker::Off;
    else if (TakeWord(line, "on"))
        marker = FormatOffMarker::On;
    SkipBlanks(line);
    // Anything left over voids the marker: "offside" leaves "side" and gives None.
    return line.empty() ? marker : FormatOffMarker::None;
}

FormsBlockLine FindFormsBlockLine(std::string_view line) {
    const auto wordEnds = [](std::string_view rest) {
        return rest.empty() || IsBlankByte(rest.front());
    };
    if (!TakeWord(line, "#pbforms") || !wordEnds(line)) return FormsBlockLine::None;
    SkipBlanks(line);
    if (TakeWord(line, "begin") && wordEnds(line)) return FormsBlockLine::Begin;
    if (TakeWord(line, "end") && wordEnds(line)) return FormsBlockLine::End;
    return FormsBlockLine::None;
}

bool StepFormatOffRegion(OffRegions& state, std::string_view trimmedLine) {
    // Read before the flags change: a closing line clears its flag yet still belongs to the
    // region.
    const bool inside = state.Inside();
    if (!trimmedLine.empty() && trimmedLine.front() == '#') {
        // No depth is kept: after two BEGIN lines, the first END closes the block.
        const FormsBlockLine forms = FindFormsBlockLine(trimmedLine);
        if (!state.forms && forms == FormsBlockLine::Begin)
            state.forms = true;
        else if (state.forms && forms == FormsBlockLine::End)
            state.forms = false;
    } else {
        const FormatOffMarker marker = FindFormatOffMarker(trimmedLine);
        if (!state.marked && marker == FormatOffMarker::Off)
            state.marked = true;
        else if (state.marked && marker == FormatOffMarker::On)
            state.marked = false;
    }
    return inside || state.Inside();
}
