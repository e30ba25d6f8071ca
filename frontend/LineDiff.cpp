/*
 * Cuts a text into views on the caller's bytes, which must outlive them.
 */
#include "frontend/LineDiff.h"

#include "format/Format.h"

std::vector<std::string_view> SplitKeepingBreaks(std::string_view text) {
    const auto spans = SplitLineSpans(text);
    std::vector<std::string_view> lines;
    lines.reserve(spans.size());
    // An empty line still holds its break, so only spans without bytes are dropped.
    for (const auto& span : spans)
        if (span.next > span.begin)
            lines.push_back(text.substr(span.begin, span.next - span.begin));
    return lines;
}
