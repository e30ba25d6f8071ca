/*
 * Formats a whole input or a range of its lines, then works out the line break the result still
 * lacks. A range is cut out by byte offsets and its formatted text put back between the untouched
 * bytes on either side.
 */
#include "cli/FormatInput.h"

#include "format/InContext.h"

namespace {

std::string FormatLines(std::string_view input, const FormatOptions& options,
                        const LineRange& range) {
    const auto spans = SplitLineSpans(input);
    // A range starting past the last line changes nothing, while one that only ends past it is cut
    // to the last line. The first line must be 1 or more, as 1 is subtracted below.
    if (range.first > spans.size()) return std::string(input);
    const std::size_t begin = spans[range.first - 1].begin;
    const std::size_t end = spans[std::min(range.last, spans.size()) - 1].end;
    if (begin == end) return std::string(input);

    const std::string formatted = FormatRangeInContext(input, begin, end, options);
    std::string result;
    result.reserve(begin + formatted.size() + (input.size() - end));
    result.append(input.substr(0, begin));
    result.append(formatted);
    result.append(input.substr(end));
    return result;
}

} // namespace

bool FormattedText::SameAs(std::string_view input) const {
    // With equal sizes, prefix and suffix together cover the input exactly, so nothing is joined.
    return input.size() == body.size() + finalBreak.size() && input.starts_with(body) &&
           input.ends_with(finalBreak);
}

std::string FormattedText::Joined() const {
    std::string joined;
    joined.reserve(body.size() + finalBreak.size());
    joined.append(body);
    joined.append(finalBreak);
    return joined;
}

FormattedText FormatInput(std::string_view input, const FormatOptions& options,
                          const std::optional<LineRange>& lines) {
    FormattedText result;
    result.body = lines ? FormatLines(input, options, *lines) : FormatDocument(input, options);
    if (input.ends_with('\n') && !result.body.empty() && !result.body.ends_with('\n'))
        result.finalBreak = DocumentLineEnding(input);
    return result;
}
