// The Format pass's entry points: one walk of the rules (LineWalk.h) into the emitter (Emitter.h).
#include <algorithm>
#include <utility>

#include "format/Emitter.h"
#include "format/FinalLineBreak.h"
#include "format/Format.h"
#include "format/FormatState.h"

// Formats a whole text into a string or a sink, or a range of lines into a string, each through
// EmitPass. Whole-text calls start from a fresh state and span 0 to the text's size, while
// FormatPassRange continues from the state its caller hands over. The size limit is eight bytes
// per input byte plus 64 MiB, so an empty text still gets 64 MiB.
std::size_t MaxFormattedSize(std::size_t textSize) {
    return 8 * textSize + (std::size_t{64} << 20);
}

namespace {

FormatState StartState(const FormatOptions& options) {
    FormatState state;
    // A size of -2 becomes 0; the indent rules cast level times size to an unsigned count, where a
    // negative product would turn huge.
    state.IndentSize = std::max(options.IndentSize, 0);
    return state;
}

} // namespace

std::string FormatText(std::string_view text, const FormatOptions& options, FormatMode mode,
                       std::string_view eol, PassListener* listener) {
    std::string result;
    EmitPass(SourceLines(text, IsLfOnly(eol)), 0, text.size(), StartState(options), options, mode,
             eol, result, nullptr, listener);
    if (options.KeepFinalLineBreak) KeepFinalLineBreak(text, eol, result);
    return result;
}

bool FormatTextTo(std::string_view text, const FormatOptions& options, FormatMode mode,
                  std::string_view eol, const FormatSink& sink, PassListener* listener) {
    std::string pending;
    if (!options.KeepFinalLineBreak)
        return EmitPass(SourceLines(text, IsLfOnly(eol)), 0, text.size(), StartState(options),
                        options, mode, eol, pending, &sink, listener);
    const FinalLineBreak rule(text, eol, sink);
    // The rule's sink is passed by address, so rule must outlive the pass; Finish runs only when
    // EmitPass returns true.
    return EmitPass(SourceLines(text, IsLfOnly(eol)), 0, text.size(), StartState(options), options,
                    mode, eol, pending, &rule.Sink(), listener) &&
           rule.Finish();
}

std::string FormatPassRange(const SourceLines& lines, std::size_t begin, std::size_t end,
                            FormatState state, const FormatOptions& options, FormatMode mode,
                            std::string_view eol) {
    std::string result;
    EmitPass(lines, begin, end, std::move(state), options, mode, eol, result, nullptr, nullptr);
    return result;
}

std::string FormatDocument(std::string_view document, const FormatOptions& options) {
    return FormatText(document, options, FormatMode::Document, DocumentLineEnding(document));
}
