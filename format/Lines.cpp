/*
 * Picks a document's line ending, cuts text into line spans and trims single lines.
 */
#include "format/Lines.h"

#include <string>

std::string_view DocumentLineEnding(std::string_view document) {
    const auto lf = document.find('\n');
    // Text without a break counts as CR LF, and one CR LF outweighs every lone LF.
    if (lf == std::string_view::npos) return "\r\n";
    if (document.find("\r\n") != std::string_view::npos) return "\r\n";
    return "\n";
}

std::vector<LineSpan> SplitLineSpans(std::string_view text) {
    std::vector<LineSpan> spans;
    std::size_t pos = 0;
    for (;;) {
        const LineSpan span = LineAt(text, pos);
        spans.push_back(span);
        // A final break yields one more, empty span: "a\n" gives {0,1,2}, then {2,2,2}.
        if (span.next == span.end) break; // no break after this line: it is the last
        pos = span.next;
    }
    return spans;
}

std::string_view TrimLine(std::string_view line, bool lfOnly) {
    std::size_t b = 0;
    std::size_t e = line.size();
    while (b < e && IsBlankByte(line[b])) ++b;
    while (e > b && (IsBlankByte(line[e - 1]) || (lfOnly && line[e - 1] == '\r'))) --e;
    return line.substr(b, e - b);
}
