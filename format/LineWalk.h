// The one walk of the rules over the lines of a text. It splits and trims the lines, follows the
// format-off regions, builds each line's test text, runs the rule table on it (the look-ahead of
// continued statements included) and decides the blank lines; what it finds about each line goes
// to the consumers: the emitter (Emitter.h), the block stack (BlockStack.h) and the start state of
// a range formatted in context (InContext.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "format/Blocks.h"
#include "format/Format.h"
#include "format/FormatOff.h"
#include "format/FormatState.h"
#include "format/HeaderComments.h"
#include "format/IndentRules.h"
#include "format/LineScan.h"

// The facts of one line. The views are valid until the next step of the walk.
struct WalkedLine {
    LineSpan span;
    std::size_t index = 0; // counted from the walk's first line
    std::string_view text; // trimmed
    std::string_view raw;  // as it stands, without its break
    bool asIs = false;    // inside a format-off region (its markers included): written as it stands
    bool written = true;  // false for a blank line the blank-line rules take out
    int blanksBefore = 0; // the blank lines to write before it (when written)
    std::size_t indent = 0;                            // spaces of indentation
    std::size_t commentStart = std::string_view::npos; // the comment apostrophe in text, or npos
    bool tabInCode = false;                            // a TAB stands in text before its comment
    int rule = -1;       // the rule row that placed it, -1 for none (and for blank lines)
    int levelBefore = 0; // the block level before the line and after it
    int levelAfter = 0;
    std::span<const int> blockRules; // the block rules of its statements, in order
    bool mended = false; // the rules met blocks that do not balance and kept them to their place

    bool Blank() const { return text.empty(); }
    // What its statements do to the block structure, in order; empty for a line that opens,
    // divides and closes nothing.
    std::size_t StepCount() const { return blockRules.size(); }
    const BlockStep& Step(std::size_t k) const;
};

class LineWalk {
  public:
    // Walks lines from the line that starts at begin, with state as the rules' state there.
    LineWalk(const SourceLines& lines, std::size_t begin, FormatState& state,
             const FormatOptions& options);

    // The next line's facts; false when the text has no more lines.
    bool Next(WalkedLine& line);
    // Where the next line starts, or npos after the last.
    std::size_t At() const { return pos_; }

  private:
    void Rules(WalkedLine& line, const ScannedLine& scanned);
    void BlankLines(WalkedLine& line);

    const SourceLines& lines_;
    FormatState& state_;
    std::size_t pos_;
    std::size_t index_ = 0;
    bool manageBlankLines_;
    int maxB_;
    int procB_;
};

// Inline, as the emitter's loop and the block stack's call it for every line.
inline bool LineWalk::Next(WalkedLine& line) {
    if (pos_ == std::string_view::npos) return false;
    const ScannedLine scanned = ScanLine(lines_.Bytes(), pos_, lines_.LfOnly());
    line.span = scanned.span;
    line.index = index_++;
    line.text = scanned.text;
    line.raw = lines_.Raw(line.span);
    line.asIs = StepFormatOff(state_.formatOff, line.text);
    Rules(line, scanned);
    BlankLines(line);
    pos_ = SourceLines::HasNext(line.span) ? line.span.next : std::string_view::npos;
    return true;
}

inline void LineWalk::Rules(WalkedLine& line, const ScannedLine& scanned) {
    line.levelBefore = state_.level;
    line.indent = 0;
    line.commentStart = scanned.commentStart;
    line.tabInCode = scanned.tabInCode;
    line.rule = -1;
    line.blockRules = {};
    line.mended = false;
    if (!line.Blank()) {
        line.indent = PlaceScannedLine(state_, scanned, lines_);
        line.rule = state_.rule;
        line.blockRules = state_.lineRules;
        line.mended = state_.mended;
    }
    line.levelAfter = state_.level;
}

inline void LineWalk::BlankLines(WalkedLine& line) {
    line.written = !(line.Blank() && manageBlankLines_ && !line.asIs);
    line.blanksBefore = 0;
    if (!line.written) {
        ++state_.blankRun;
        return;
    }
    // A blank line leaves the continuation mark as the last line with text set it.
    state_.continued = state_.textContinued;
    // Lines written as they stand get no blank lines inserted among them.
    const bool procBlanks = state_.procStart && manageBlankLines_ && !line.asIs;
    line.blanksBefore = procBlanks ? procB_ : std::min(state_.blankRun, maxB_);
    if (manageBlankLines_)
        PlaceHeaderComment(state_, line.text, line.span, line.asIs, line.blanksBefore, lines_,
                           procB_);
    state_.blankRun = 0;
    state_.procStart = false;
}

// The look-ahead of a continued statement: sets state.endText to the test text of the statement's
// last physical line after current; empty when current is the last line of the text.
void FindEndOfStatement(FormatState& state, const LineSpan& current, const SourceLines& lines);

// The rule state after the lines of lines up to (not including) the one that starts at stop, as
// a whole-document Format leaves it.
void WalkTo(const SourceLines& lines, std::size_t stop, FormatState& state);
