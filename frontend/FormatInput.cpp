/*
 * Formats one input, whole or for a range of lines, and hands the result to a sink in pieces. For
 * a range, the bytes around it pass unchanged and the final-line-break rule stands between the
 * pieces and the caller's sink. A sink that returns false stops the work, and the caller gets that
 * false.
 */
#include "frontend/FormatInput.h"

#include "format/FinalLineBreak.h"
#include "format/InContext.h"

#include <cstring>

namespace {

// The range's lines formatted in context, between the input's bytes before and after them.
bool FormatLinesTo(std::string_view input, const FormatOptions& options, const LineRange& range,
                   const FormatSink& sink) {
    const auto spans = SplitLineSpans(input);
    if (range.first > spans.size()) return sink(input);
    const std::size_t begin = spans[range.first - 1].begin;
    const std::size_t end = spans[std::min(range.last, spans.size()) - 1].end;
    if (begin == end) return sink(input);
    return sink(input.substr(0, begin)) && sink(FormatRangeInContext(input, begin, end, options)) &&
           sink(input.substr(end));
}

} // namespace

bool FormatInputTo(std::string_view input, const FormatOptions& options,
                   const std::optional<LineRange>& lines, const FormatSink& sink,
                   PassListener* listener) {
    // A file formatted here stays a file whose last line ends with a line break.
    FormatOptions keep = options;
    keep.KeepFinalLineBreak = true;
    const std::string_view eol = DocumentLineEnding(input);
    if (!lines) return FormatTextTo(input, keep, FormatMode::Document, eol, sink, listener);
    const FinalLineBreak rule(input, eol, sink);
    // Finish must come after the last piece; it is skipped once the sink has refused one.
    return FormatLinesTo(input, keep, *lines, rule.Sink()) && rule.Finish();
}

std::string FormatInput(std::string_view input, const FormatOptions& options,
                        const std::optional<LineRange>& lines, PassListener* listener) {
    std::string result;
    result.reserve(input.size() + input.size() / 4);
    FormatInputTo(
        input, options, lines,
        [&](std::string_view piece) {
            result.append(piece);
            return true;
        },
        listener);
    return result;
}

bool SameAsInput::Take(std::string_view piece) {
    if (!same_) return false;
    // The length test keeps memcmp inside the input: with one byte left, a two-byte piece differs
    // without being read. matched_ then stays at the end of the last piece that matched whole.
    if (piece.size() > input_.size() - matched_ ||
        std::memcmp(piece.data(), input_.data() + matched_, piece.size()) != 0) {
        same_ = false;
        return false;
    }
    matched_ += piece.size();
    return true;
}
