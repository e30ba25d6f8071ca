// The Format pass: one forward sweep over the lines of a text.
#include <algorithm>
#include <utility>

#include "format/Comments.h"
#include "format/FinalLineBreak.h"
#include "format/Format.h"
#include "format/FormatOff.h"
#include "format/FormatState.h"
#include "format/IndentRules.h"
#include "format/TestText.h"

std::size_t MaxFormattedSize(std::size_t textSize) {
    return 8 * textSize + (std::size_t{64} << 20);
}

namespace {

// Writes a line longer than a piece into the pending result a piece at a time, handing each full
// piece to the sink, so that the line costs a piece of memory and not its own size again.
class LongLineWriter {
  public:
    LongLineWriter(std::string& result, const FormatSink& sink, std::size_t& handedOn)
        : result_(result), sink_(sink), handedOn_(handedOn) {}

    // Appends bytes, each slice through add(result, slice).
    template <typename Add> void Put(std::string_view bytes, Add&& add) {
        while (open_ && !bytes.empty()) {
            const std::size_t room = kFormatPieceSize - std::min(kFormatPieceSize, result_.size());
            const std::string_view slice = bytes.substr(0, std::max<std::size_t>(room, 1));
            add(result_, slice);
            bytes.remove_prefix(slice.size());
            if (result_.size() >= kFormatPieceSize) HandOn();
        }
    }
    void Put(std::string_view bytes) {
        Put(bytes, [](std::string& out, std::string_view slice) { out.append(slice); });
    }
    void PutSpaces(std::size_t count) {
        while (open_ && count > 0) {
            const std::size_t n = std::min(count, kFormatPieceSize);
            result_.append(n, ' ');
            count -= n;
            if (result_.size() >= kFormatPieceSize) HandOn();
        }
    }
    // False once the sink ended the pass.
    bool Open() const { return open_; }

  private:
    void HandOn() {
        open_ = sink_(result_);
        handedOn_ += result_.size();
        result_.clear();
    }

    std::string& result_;
    const FormatSink& sink_;
    std::size_t& handedOn_;
    bool open_ = true;
};

// The output of one line (after its line break) as AppendOutputLine makes it, through writer.
void WriteLongLine(LongLineWriter& writer, std::size_t indent, std::string_view line,
                   std::size_t commentStart, bool tabInCode, const int* pad) {
    const OutputLineParts parts = SplitOutputLine(line, commentStart, tabInCode, pad);
    writer.PutSpaces(indent);
    if (!parts.tabInCode) {
        writer.Put(parts.code);
    } else {
        bool inString = false;
        writer.Put(parts.code, [&](std::string& out, std::string_view slice) {
            AppendCodeTabsAsSpaces(out, slice, inString);
        });
    }
    if (!parts.hasComment) return;
    writer.Put("'");
    writer.PutSpaces(parts.pad);
    writer.Put(parts.comment,
               [](std::string& out, std::string_view slice) { AppendTabsAsSpaces(out, slice); });
}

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
            out.AddEmpty(blanks);
            // A line longer than a piece goes on in pieces of its own.
            if (sink && adds > kFormatPieceSize && (asIs || !(line.empty() && out.SkipsEmpty()))) {
                out.Begin();
                LongLineWriter writer(result, *sink, handedOn);
                if (asIs) {
                    writer.Put(lines.Raw(span));
                } else {
                    WriteLongLine(writer, indent, line, commentStart, tabInCode, pad);
                }
                if (!writer.Open()) return false;
            } else if (asIs) {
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
    if (options.KeepFinalLineBreak) KeepFinalLineBreak(text, eol, result);
    return result;
}

bool FormatTextTo(std::string_view text, const FormatOptions& options, FormatMode mode,
                  std::string_view eol, const FormatSink& sink) {
    std::string pending;
    if (!options.KeepFinalLineBreak)
        return FormatPass(SourceLines(text, IsLfOnly(eol)), 0, text.size(), StartState(options),
                          options, mode, eol, pending, &sink);
    const FinalLineBreak rule(text, eol, sink);
    return FormatPass(SourceLines(text, IsLfOnly(eol)), 0, text.size(), StartState(options),
                      options, mode, eol, pending, &rule.Sink()) &&
           rule.Finish();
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
