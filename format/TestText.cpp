#include "format/TestText.h"

#include "format/FormatState.h"
#include "format/Lines.h"

std::size_t FindCommentStart(std::string_view line) {
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            inString = !inString;
        } else if (c == '\'' && !inString) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string_view TrimComment(std::string_view line) {
    const std::size_t apostrophe = FindCommentStart(line);
    if (apostrophe == std::string_view::npos) return line;
    std::size_t end = apostrophe;
    while (end > 0 && line[end - 1] == ' ') --end;
    return line.substr(0, end);
}

void NormalizeLineInto(std::string& out, std::string_view line, bool lower) {
    // One sweep does the work of: space out "(", "=" and ":", collapse runs of spaces and tabs,
    // trim, and append the final space.
    out.clear();
    const std::string_view code = TrimComment(line);
    bool pendingSpace = false;
    for (char c : code) {
        if (IsBlankByte(c)) {
            pendingSpace = true;
            continue;
        }
        const bool spaced = c == '(' || c == '=' || c == ':';
        if ((pendingSpace || spaced) && !out.empty()) out.push_back(' ');
        out.push_back(lower ? LowerAscii(c) : c);
        pendingSpace = spaced;
    }
    out.push_back(' ');
}

std::string NormalizeLine(std::string_view lowerLine) {
    std::string out;
    NormalizeLineInto(out, lowerLine, false);
    return out;
}

void FindEndOfStatement(FormatState& state, const LineSpan& current, const SourceLines& lines) {
    state.endText.clear();
    LineSpan span = current;
    while (SourceLines::HasNext(span)) {
        span = lines.At(span.next);
        NormalizeLineInto(state.endText, lines.Text(span), true);
        if (!IsContinued(state.endText)) return;
    }
}
