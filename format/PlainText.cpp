// Plain: left-justify and blank-line removal.
#include "format/Format.h"
#include "format/Lines.h"

namespace {

template <typename Fn> void ForEachLine(std::string_view text, Fn&& fn) {
    std::size_t pos = 0;
    for (;;) {
        const LineSpan span = LineAt(text, pos);
        fn(text.substr(span.begin, span.end - span.begin));
        // next equals end only when no break follows, so "a\n" makes two calls, with "a" and with
        // "".
        if (span.next == span.end) return;
        pos = span.next;
    }
}

bool IsBlankLine(std::string_view line) {
    // Only spaces count here: a line holding just a TAB is not blank and is kept.
    return line.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::string LeftJustifyText(std::string_view text, std::string_view eol) {
    std::string out;
    out.reserve(text.size());
    LineJoiner join(out, eol);
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t first = line.find_first_not_of(' ');
        // Lines of spaces become empty but are still added, so the line count stays the same.
        join.Add(first == std::string_view::npos ? std::string_view{} : line.substr(first));
    });
    return out;
}

std::optional<std::string> RemoveBlankLines(std::string_view text, std::string_view eol) {
    std::string out;
    out.reserve(text.size());
    LineJoiner join(out, eol);
    ForEachLine(text, [&](std::string_view line) {
        // The empty piece after a final break is dropped too: "a\n\nb\n" becomes a and b joined by
        // one eol, with none at the end.
        if (!IsBlankLine(line)) join.Add(line);
    });
    if (!join.Any()) return std::nullopt; // every line blank: nothing changes
    return out;
}
