#include "format/LineWalk.h"

#include <algorithm>

#include "format/FormatOff.h"
#include "format/IndentRules.h"

const BlockStep& WalkedLine::Step() const {
    return BlockOfRule(rule);
}

LineWalk::LineWalk(const SourceLines& lines, std::size_t begin, FormatState& state,
                   const FormatOptions& options)
    : lines_(lines), state_(state), pos_(begin), manageBlankLines_(options.ManageBlankLines),
      maxB_(std::max(options.maxB, 0)), procB_(std::max(options.procB, 0)) {}

bool LineWalk::Next(WalkedLine& line) {
    if (pos_ == std::string_view::npos) return false;
    line.span = lines_.At(pos_);
    line.index = index_++;
    line.text = lines_.Text(line.span);
    line.raw = lines_.Raw(line.span);
    line.asIs = StepFormatOff(state_.formatOff, line.text);
    Rules(line);
    BlankLines(line);
    pos_ = SourceLines::HasNext(line.span) ? line.span.next : std::string_view::npos;
    return true;
}

void LineWalk::Rules(WalkedLine& line) {
    line.levelBefore = state_.level;
    line.indent = 0;
    line.commentStart = std::string_view::npos;
    line.tabInCode = false;
    line.rule = -1;
    if (!line.Blank()) {
        const auto testText =
            state_.testText.Build(line.text, true, &line.commentStart, &line.tabInCode);
        line.indent = ApplyIndentRules(state_, testText, line.span, lines_);
        line.rule = state_.rule;
    }
    line.levelAfter = state_.level;
}

void LineWalk::BlankLines(WalkedLine& line) {
    line.written = !(line.Blank() && manageBlankLines_ && !line.asIs);
    line.blanksBefore = 0;
    if (!line.written) {
        ++state_.blankRun;
        return;
    }
    // A blank line leaves the continuation mark as the last line with text set it.
    state_.continued = IsContinued(state_.testText.View());
    const bool procBlanks = state_.procStart && manageBlankLines_;
    line.blanksBefore = procBlanks ? procB_ : std::min(state_.blankRun, maxB_);
    state_.blankRun = 0;
    state_.procStart = false;
}

void WalkTo(const SourceLines& lines, std::size_t stop, FormatState& state) {
    LineWalk walk(lines, 0, state, FormatOptions{});
    WalkedLine line;
    while (walk.At() < stop && walk.Next(line)) {
    }
}

void FindEndOfStatement(FormatState& state, const LineSpan& current, const SourceLines& lines) {
    state.endText.Clear();
    LineSpan span = current;
    while (SourceLines::HasNext(span)) {
        span = lines.At(span.next);
        if (!IsContinued(state.endText.Build(lines.Text(span), true))) return;
    }
}
