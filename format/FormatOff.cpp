#include "format/FormatOff.h"

#include "format/Lines.h"

namespace {

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
}

// Takes word off the front of text, in any letter case.
bool TakeWord(std::string_view& text, std::string_view word) {
    if (text.size() < word.size()) return false;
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
    return line.empty() ? marker : FormatOffMarker::None;
}

bool StepFormatOffAtComment(bool& formatOff, std::string_view trimmedLine) {
    const FormatOffMarker marker = FindFormatOffMarker(trimmedLine);
    if (!formatOff) {
        formatOff = marker == FormatOffMarker::Off;
        return formatOff;
    }
    if (marker == FormatOffMarker::On) formatOff = false;
    return true;
}
