// The Format pass: one forward sweep over the lines of a text.
#include <algorithm>

#include "format/Comments.h"
#include "format/Format.h"
#include "format/FormatState.h"
#include "format/IndentRules.h"
#include "format/TestText.h"

std::string FormatText(std::string_view text, const FormatOptions& options, FormatMode mode,
                       std::string_view eol) {
    const bool lfOnly = IsLfOnly(eol);
    const SourceLines lines(text, lfOnly);
    const int maxB = std::max(options.maxB, 0);
    const int procB = std::max(options.procB, 0);

    FormatState state;
    state.IndentSize = std::max(options.IndentSize, 0);

    std::string result;
    // Room for the indentation the pass adds; pages never written are never touched.
    result.reserve(2 * text.size() + 16);
    LineJoiner out(result, eol, mode == FormatMode::Document);
    const int* pad = options.StdComment ? &options.CommentPad : nullptr;

    std::size_t pos = 0;
    for (;;) {
        const LineSpan span = lines.At(pos);
        const std::string_view line =
            TrimLine(text.substr(span.begin, span.end - span.begin), lfOnly);
        std::size_t indent = 0;
        std::size_t commentStart = std::string_view::npos;
        bool tabInCode = false;
        bool write = true;
        if (line.empty()) {
            if (options.ManageBlankLines) {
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
            out.AddEmpty(procBlanks ? procB : std::min(state.blankRun, maxB));
            if (!(line.empty() && out.SkipsEmpty())) {
                out.Begin();
                out.Text().append(indent, ' ');
                AppendOutputLine(out.Text(), line, commentStart, tabInCode, pad);
            }
            state.blankRun = 0;
            state.procStart = false;
        }
        if (!SourceLines::HasNext(span)) break;
        pos = span.next;
    }
    return result;
}

std::string FormatDocument(std::string_view document, const FormatOptions& options) {
    return FormatText(document, options, FormatMode::Document, DocumentLineEnding(document));
}
