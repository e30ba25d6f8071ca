// The structure report of a document kept up to date through changes of its text. The walk of the
// rules is kept at checkpoints, every so many lines: its rule state, the blocks open and the
// report items found since the last one. After a change the walk is taken up again at the last
// checkpoint before the changed lines, and once past them it stops at the first checkpoint where
// it is back in step with the walk before the change: the rest of the old result holds there, its
// lines moved by the lines the change added or took away.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "format/BlockStack.h"
#include "format/Emitter.h"
#include "format/Format.h"
#include "format/FormatState.h"
#include "format/Structure.h"

// A change of a text: the bytes [begin, begin + removed) became inserted bytes. Made from the
// text before the change (ChangeOf), as what it took away is no longer in the text after.
struct TextChange {
    std::size_t begin = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    std::size_t removedBreaks = 0;   // the LF bytes among the removed ones
    bool removedToLineStart = false; // the removed bytes end where a line starts
};

// The change that replaces the bytes [begin, end) of before with inserted bytes.
TextChange ChangeOf(std::string_view before, std::size_t begin, std::size_t end,
                    std::size_t inserted);

class StructureCheckpoints {
  public:
    static constexpr std::size_t kSpacing = 1024; // lines from one checkpoint to the next

    // The walk of document with the rules' blank-line options. The report does not depend on
    // them; the walks after a change use them too, so that they come back into step.
    explicit StructureCheckpoints(std::string_view document, const FormatOptions& options = {},
                                  std::size_t spacing = kSpacing);

    // The checkpoints made from the walk of a whole-document Format pass over document with
    // options (FormatTextTo, FormatInputTo), which it listens to: its result and the report from
    // one walk.
    class Recorder;

    // document is the text after change.
    void Update(std::string_view document, const TextChange& change);

    // ReportStructure of the text as it now stands.
    std::vector<StructureReport> Reports() const;

    // The checkpoints, for a test that they stay few.
    std::size_t Count() const { return segments_.size(); }

  private:
    // The walk at the start of a line (counted from 0).
    struct Checkpoint {
        std::size_t line = 0;
        std::size_t offset = 0; // where the line starts
        FormatState state;
        std::vector<OutlineBlock> open; // outermost first
    };
    // The lines from one checkpoint to the next, and what the walk found in them.
    struct Segment {
        Checkpoint start;
        std::vector<StructureReport> reports; // their lines counted from 1
        bool hasText = false;                 // some line of it has text
        int lowest = 0;                       // the lowest level after one of them, or 0 if higher
        int lastLevel = 0;                    // the level after the last of them
        bool mended = false;
    };
    // Where the lines of the text before a change stand after it.
    struct Shift;

    StructureCheckpoints(const FormatOptions& options, std::size_t spacing, bool lfOnly);
    static Checkpoint First(const FormatOptions& options);
    // Walks document from start, appending segments, until its end or until it is in step with
    // old[m] or a later segment of the walk before the change.
    void Walk(std::string_view document, Checkpoint start, std::vector<Segment>& old, std::size_t m,
              const Shift& shift);
    // A line walked into segment, and the segment once walked.
    static void Take(Segment& segment, BlockStack& stack, const WalkedLine& line,
                     std::size_t lineNo);
    void Close(Segment& segment, const BlockStack& stack);

    FormatOptions options_;
    std::size_t spacing_;
    bool lfOnly_ = false;
    std::vector<Segment> segments_;
    std::vector<OutlineBlock> endOpen_; // the blocks open at the end of the text
};

class StructureCheckpoints::Recorder : public PassListener {
  public:
    Recorder(std::string_view document, const FormatOptions& options,
             std::size_t spacing = kSpacing);
    void Line(const WalkedLine&, std::size_t) override {}
    void Walked(const WalkedLine& line, const FormatState& state) override;
    // Once the pass has walked the whole document.
    StructureCheckpoints Take();

  private:
    StructureCheckpoints made_;
    Segment segment_;
    BlockStack stack_;
    std::size_t stop_;
};
