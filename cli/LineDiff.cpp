/*
 * Cuts a text into views of its lines, which must not outlive that text, and counts the lines two
 * lists share at either end.
 */
#include "cli/LineDiff.h"

#include "format/Format.h"

std::vector<std::string_view> SplitKeepingBreaks(std::string_view text) {
    const auto spans = SplitLineSpans(text);
    std::vector<std::string_view> lines;
    lines.reserve(spans.size());
    for (const auto& span : spans)
        if (span.next > span.begin)
            lines.push_back(text.substr(span.begin, span.next - span.begin));
    return lines;
}

CommonEnds FindCommonEnds(const std::vector<std::string_view>& a,
                          const std::vector<std::string_view>& b) {
    CommonEnds ends;
    while (ends.head < a.size() && ends.head < b.size() && a[ends.head] == b[ends.head])
        ++ends.head;
    // Lines in the head are not counted again: a, b, a against a alone gives head 1, tail 0.
    while (ends.tail < a.size() - ends.head && ends.tail < b.size() - ends.head &&
           a[a.size() - 1 - ends.tail] == b[b.size() - 1 - ends.tail])
        ++ends.tail;
    return ends;
}
