#include "format/StructureCheckpoints.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "format/LineWalk.h"
#include "format/MismatchReport.h"
#include "format/SameRuleState.h"

namespace {

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

std::size_t Breaks(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The rule state a checkpoint keeps, without the scratch test texts. Their one use after a line,
// whether it was continued, only matters where a walk is never taken up again (Update).
FormatState Kept(const FormatState& state) {
    FormatState kept = state;
    kept.testText = TestTextBuffer();
    kept.endText = TestTextBuffer();
    return kept;
}

} // namespace

TextChange ChangeOf(std::string_view before, std::size_t begin, std::size_t end,
                    std::size_t inserted) {
    TextChange change;
    change.begin = begin;
    change.removed = end - begin;
    change.inserted = inserted;
    change.removedBreaks = Breaks(before.substr(begin, end - begin));
    change.removedToLineStart = end == 0 || before[end - 1] == '\n';
    return change;
}

// The old lines before the changed ones stay, those after them move by delta; the changed ones
// have no place after the change. Byte offsets at or after the end of the removed bytes move by
// bytes.
struct StructureCheckpoints::Shift {
    std::size_t changed = kNoLine; // the first changed line
    std::size_t tailOld = kNoLine; // the first line after the changed ones, before and after
    std::size_t tailNew = kNoLine;
    std::size_t removedEnd = 0;
    std::ptrdiff_t bytes = 0;

    std::optional<std::size_t> Line(std::size_t old) const {
        if (old < changed) return old;
        if (old >= tailOld) return old - tailOld + tailNew;
        return std::nullopt;
    }
    // A report's line, counted from 1; 0 stands for none.
    std::size_t ReportLine(std::size_t old) const {
        if (old == 0) return 0;
        return Line(old - 1).value_or(old - 1) + 1;
    }
    std::size_t Offset(std::size_t old) const {
        if (old == std::string_view::npos || old < removedEnd) return old;
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(old) + bytes);
    }
    void Move(std::vector<OutlineBlock>& open) const {
        for (OutlineBlock& block : open) {
            block.first = Line(block.first).value_or(block.first);
            block.last = Line(block.last).value_or(block.last);
        }
    }
    void Move(Segment& segment) const {
        Checkpoint& start = segment.start;
        start.line = *Line(start.line);
        start.offset = Offset(start.offset);
        start.state.header.lookedTo = Offset(start.state.header.lookedTo);
        Move(start.open);
        for (StructureReport& r : segment.reports) {
            r.line = ReportLine(r.line);
            r.stepLine = ReportLine(r.stepLine);
            r.blockLine = ReportLine(r.blockLine);
            r.outerLine = ReportLine(r.outerLine);
        }
    }
    // Whether the walk after the change, at now, is in step with the walk before it at old.
    bool InStep(const Checkpoint& now, const Checkpoint& old) const {
        if (!SameRuleState(now.state, now.offset, old.state, old.offset)) return false;
        if (now.open.size() != old.open.size()) return false;
        // What an open block is to the report: its kind, its opener and the line of the opener.
        for (std::size_t k = 0; k < now.open.size(); ++k) {
            const OutlineBlock &a = now.open[k], &b = old.open[k];
            if (a.kind != b.kind || a.keyword != b.keyword || Line(b.first) != a.first)
                return false;
        }
        return true;
    }
};

StructureCheckpoints::StructureCheckpoints(const FormatOptions& options, std::size_t spacing,
                                           bool lfOnly)
    : options_(options), spacing_(std::max<std::size_t>(spacing, 1)), lfOnly_(lfOnly) {}

StructureCheckpoints::StructureCheckpoints(std::string_view document, const FormatOptions& options,
                                           std::size_t spacing)
    : StructureCheckpoints(options, spacing, IsLfOnly(DocumentLineEnding(document))) {
    std::vector<Segment> none;
    Walk(document, First(options_), none, 0, Shift());
}

StructureCheckpoints::Checkpoint StructureCheckpoints::First(const FormatOptions& options) {
    // As a Format pass starts.
    Checkpoint first;
    first.state.IndentSize = std::max(options.IndentSize, 0);
    return first;
}

void StructureCheckpoints::Take(Segment& segment, BlockStack& stack, const WalkedLine& line,
                                std::size_t lineNo) {
    if (line.Blank()) return;
    segment.lowest = std::min(segment.lowest, line.levelAfter);
    segment.hasText = true;
    segment.lastLevel = line.levelAfter;
    segment.mended = segment.mended || line.mended;
    for (std::size_t k = 0; k < line.StepCount(); ++k) stack.Step(lineNo, line.Step(k));
}

void StructureCheckpoints::Close(Segment& segment, const BlockStack& stack) {
    for (const BlockMismatch& mismatch : stack.Mismatches())
        segment.reports.push_back(ReportOf(mismatch, stack.Blocks()));
    segments_.push_back(std::move(segment));
}

void StructureCheckpoints::Walk(std::string_view document, Checkpoint start,
                                std::vector<Segment>& old, std::size_t m, const Shift& shift) {
    const SourceLines lines(document, lfOnly_);
    FormatState state = start.state;
    LineWalk walk(lines, start.offset, state, options_);
    std::size_t lineNo = start.line;
    // The next checkpoint: every spacing_ lines, and where the walk before the change had one
    // after the changed lines, to be compared with it.
    const auto nextStop = [&] {
        while (m < old.size() && *shift.Line(old[m].start.line) <= lineNo) ++m;
        std::size_t stop = lineNo + spacing_;
        if (m < old.size()) stop = std::min(stop, *shift.Line(old[m].start.line));
        return stop;
    };
    Segment segment;
    segment.start = std::move(start);
    BlockStack stack(segment.start.open);
    std::size_t stop = nextStop();
    WalkedLine line;
    while (walk.At() != std::string_view::npos) {
        if (lineNo == stop) {
            Checkpoint here;
            here.line = lineNo;
            here.offset = walk.At();
            here.state = Kept(state);
            here.open = stack.OpenBlocks();
            Close(segment, stack);
            if (m < old.size() && *shift.Line(old[m].start.line) == lineNo &&
                shift.InStep(here, old[m].start)) {
                for (std::size_t k = m; k < old.size(); ++k) {
                    shift.Move(old[k]);
                    segments_.push_back(std::move(old[k]));
                }
                shift.Move(endOpen_);
                return;
            }
            segment = Segment();
            segment.start = std::move(here);
            stack = BlockStack(segment.start.open);
            stop = nextStop();
        }
        walk.Next(line);
        Take(segment, stack, line, lineNo);
        ++lineNo;
    }
    endOpen_ = stack.OpenBlocks();
    Close(segment, stack);
}

void StructureCheckpoints::Update(std::string_view document, const TextChange& change) {
    if (IsLfOnly(DocumentLineEnding(document)) != lfOnly_) {
        *this = StructureCheckpoints(document, options_, spacing_);
        return;
    }
    // The segment the change starts in, and the line it starts on.
    const auto after =
        std::upper_bound(segments_.begin(), segments_.end(), change.begin,
                         [](std::size_t at, const Segment& s) { return at < s.start.offset; });
    const std::size_t s = static_cast<std::size_t>(after - segments_.begin()) - 1;
    const Checkpoint& holder = segments_[s].start;
    Shift shift;
    shift.changed =
        holder.line + Breaks(document.substr(holder.offset, change.begin - holder.offset));
    const std::size_t insertedEnd = change.begin + change.inserted;
    const bool toLineStart =
        change.removedToLineStart && (insertedEnd == 0 || document[insertedEnd - 1] == '\n');
    shift.tailOld = shift.changed + change.removedBreaks + (toLineStart ? 0 : 1);
    shift.tailNew = shift.changed + Breaks(document.substr(change.begin, change.inserted)) +
                    (toLineStart ? 0 : 1);
    shift.removedEnd = change.begin + change.removed;
    shift.bytes =
        static_cast<std::ptrdiff_t>(change.inserted) - static_cast<std::ptrdiff_t>(change.removed);
    // The walk is taken up at a checkpoint before the changed line whose last line with text is
    // not continued: no look-ahead from the lines before it (of a continued statement, or of the
    // one after a line) reached the change.
    std::size_t k = s;
    while (k > 0 &&
           (segments_[k].start.line >= shift.changed || segments_[k].start.state.continued))
        --k;
    std::size_t m = k + 1;
    while (m < segments_.size() && segments_[m].start.line < shift.tailOld) ++m;
    std::vector<Segment> old = std::move(segments_);
    segments_.clear();
    segments_.insert(segments_.end(), std::make_move_iterator(old.begin()),
                     std::make_move_iterator(old.begin() + static_cast<std::ptrdiff_t>(k)));
    Checkpoint start = std::move(old[k].start);
    Walk(document, std::move(start), old, m, shift);
}

std::vector<StructureReport> StructureCheckpoints::Reports() const {
    int lowest = 0, level = 0;
    bool mended = false;
    for (const Segment& segment : segments_) {
        mended = mended || segment.mended;
        if (!segment.hasText) continue;
        lowest = std::min(lowest, segment.lowest);
        level = segment.lastLevel;
    }
    if (!mended && lowest >= 0 && level == 0) return {};
    std::vector<StructureReport> reports;
    for (const Segment& segment : segments_)
        reports.insert(reports.end(), segment.reports.begin(), segment.reports.end());
    BlockStack end(endOpen_);
    end.Finish(0);
    for (const BlockMismatch& mismatch : end.Mismatches())
        reports.push_back(ReportOf(mismatch, end.Blocks()));
    return reports;
}

StructureCheckpoints::Recorder::Recorder(std::string_view document, const FormatOptions& options,
                                         std::size_t spacing)
    : made_(options, spacing, IsLfOnly(DocumentLineEnding(document))) {
    segment_.start = First(options);
    stop_ = made_.spacing_;
}

void StructureCheckpoints::Recorder::Walked(const WalkedLine& line, const FormatState& state) {
    StructureCheckpoints::Take(segment_, stack_, line, line.index);
    // The checkpoint of the next line is the state after this one.
    if (line.index + 1 != stop_ || !SourceLines::HasNext(line.span)) return;
    Checkpoint here;
    here.line = stop_;
    here.offset = line.span.next;
    here.state = Kept(state);
    here.open = stack_.OpenBlocks();
    made_.Close(segment_, stack_);
    segment_ = Segment();
    segment_.start = std::move(here);
    stack_ = BlockStack(segment_.start.open);
    stop_ += made_.spacing_;
}

StructureCheckpoints StructureCheckpoints::Recorder::Take() {
    made_.endOpen_ = stack_.OpenBlocks();
    made_.Close(segment_, stack_);
    return std::move(made_);
}
