// The Format pass: one forward sweep over the lines of a text.
#include <algorithm>
#include <utility>

#include "format/Comments.h"
#include "format/Format.h"
#include "format/FormatOff.h"
#include "format/FormatState.h"
#include "format/IndentRules.h"
#include "format/TestText.h"

std::size_t MaxFormattedSize(std::size_t textSize) {
    return 8 * textSize + (std::size_t{64} << 20);
}

namespace {

// The pass itself, over the lines from the one that starts at begin to the one that ends at or
// after end. Without a sink, result becomes the whole result; with one, result holds the lines
// not yet handed on and goes to the sink whenever a piece is full.
bool FormatPass(const SourceLines& lines, std::size_t begin, std::size_t end, FormatState state,
                const FormatOptions& options, FormatMode mode, std::string_view eol,
                std::string& result, const FormatSink* sink) {
    const int maxB = std::max(options.maxB, 0);
    const int procB = std::max(options.procB, 0);

    // Room for the indentation the pass adds; pages never written are never touched.
    result.reserve(sink ? kFormatPieceSize + kFormatPieceSize / 4 : 2 * (end - begin) + 16);
    std::size_t handedOn = 0; // bytes already given to the sink
    LineJoiner out(result, eol, mode == FormatMode::Document);
    const int* pad = options.StdComment ? &options.CommentPad : nullptr;
    const std::size_t padSize = pad ? static_cast<std::size_t>(std::max(*pad, 0)) : 0;
    const std::size_t maxSize = MaxFormattedSize(end - begin);

    std::size_t pos = begin;
    for (;;) {
        const LineSpan span = lines.At(pos);
        const std::string_view line = lines.Text(span);
        const bool asIs = StepFormatOff(state.formatOff, line);
        std::size_t indent = 0;
        std::size_t commentStart = std::string_view::npos;
        bool tabInCode = false;
        bool write = true;
        if (line.empty()) {
            if (options.ManageBlankLines && !asIs) {
                ++state.blankRun;
                write = false;
            }
        } else {
            const auto testText = state.testText.Build(line, true, &commentStart, &tabInCode);
            indent = ApplyIndentRules(state, testText, span, lines);
        }
        if (write) {
            // Finish step: continuation mark, blank lines in front, the line itself.
            state.continued = IsContinued(state.testText.View());
            const bool procBlanks = state.procStart && options.ManageBlankLines;
            const int blanks = procBlanks ? procB : std::min(state.blankRun, maxB);
            // What this line adds (at most: a comment may lose blanks), checked before any of it
            // is written. Blank lines at the start of a document are not written at all.
            const std::size_t breaks =
                out.SkipsEmpty() ? 0 : static_cast<std::size_t>(blanks) + (out.Any() ? 1 : 0);
            const std::size_t adds = breaks * eol.size() + indent + lines.Raw(span).size() +
                                     (commentStart == std::string_view::npos ? 0 : padSize);
            if (adds > maxSize - handedOn - result.size())
                throw std::length_error(kFormattedTextTooLarge);
            // A line longer than a piece gets its room at once, not by doubling with a copy.
            if (sink && adds > result.capacity() - result.size())
                result.reserve(result.size() + adds);
            out.AddEmpty(blanks);
            if (asIs) {
                out.Begin();
                out.Text().append(lines.Raw(span));
            } else if (!(line.empty() && out.SkipsEmpty())) {
                out.Begin();
                out.Text().append(indent, ' ');
                AppendOutputLine(out.Text(), line, commentStart, tabInCode, pad);
            }
            state.blankRun = 0;
            state.procStart = false;
            if (sink && result.size() >= kFormatPieceSize) {
                if (!(*sink)(result)) return false;
                handedOn += result.size();
                result.clear();
            }
        }
        if (!SourceLines::HasNext(span) || span.end >= end) break;
        pos = span.next;
    }
    return !sink || result.empty() || (*sink)(result);
}

FormatState StartState(const FormatOptions& options) {
    FormatState state;
    state.IndentSize = std::max(options.IndentSize, 0);
    return state;
}

} // namespace

std::string FormatText(std::string_view text, const FormatOptions& options, FormatMode mode,
                       std::string_view eol) {
    std::string result;
    FormatPass(SourceLines(text, IsLfOnly(eol)), 0, text.size(), StartState(options), options, mode,
               eol, result, nullptr);
    return result;
}

bool FormatTextTo(std::string_view text, const FormatOptions& options, FormatMode mode,
                  std::string_view eol, const FormatSink& sink) {
    std::string pending;
    return FormatPass(SourceLines(text, IsLfOnly(eol)), 0, text.size(), StartState(options),
                      options, mode, eol, pending, &sink);
}

std::string FormatPassRange(const SourceLines& lines, std::size_t begin, std::size_t end,
                            FormatState state, const FormatOptions& options, FormatMode mode,
                            std::string_view eol) {
    std::string result;
    FormatPass(lines, begin, end, std::move(state), options, mode, eol, result, nullptr);
    return result;
}

std::string FormatDocument(std::string_view document, const FormatOptions& options) {
    return FormatText(document, options, FormatMode::Document, DocumentLineEnding(document));
}
