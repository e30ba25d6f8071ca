/*
 * Runs the rule walk over a whole document with default options, feeding each line's block steps
 * to a BlockStack and gathering runs of comment lines on the way.
 */
#include "format/Outline.h"

#include "format/Comments.h"
#include "format/LineWalk.h"
#include "format/TestText.h"

namespace {

bool IsCommentLine(std::string_view line) {
    const std::size_t text = line.find_first_not_of(" \t");
    // Without this return, a blank line's npos would equal the npos of a search that finds no
    // comment.
    if (text == std::string_view::npos) return false;
    return FindCommentStart(line) == text || FindRemComment(line) == text;
}

// Extends the last run by the comment line index, or starts one.
void AddCommentLine(std::vector<CommentRun>& runs, std::size_t index) {
    if (!runs.empty() && runs.back().last + 1 == index)
        runs.back().last = index;
    else
        runs.push_back({index, index});
}

} // namespace

Outline BuildOutline(std::string_view document) {
    const SourceLines lines(document, IsLfOnly(DocumentLineEnding(document)));
    FormatState state;
    LineWalk walk(lines, 0, state, FormatOptions{});
    BlockStack stack;
    Outline outline;
    std::size_t lastLine = 0;
    WalkedLine line;
    while (walk.Next(line)) {
        // Skipped lines still use up an index, so a blank line splits a comment run.
        if (line.Blank()) continue;
        if (IsCommentLine(line.text)) AddCommentLine(outline.comments, line.index);
        lastLine = line.index;
        // The name's offsets count from the line's start, its indentation included.
        for (std::size_t k = 0; k < line.StepCount(); ++k)
            stack.Step(line.index, line.Step(k), line.text,
                       static_cast<std::size_t>(line.text.data() - line.raw.data()));
    }
    stack.Finish(lastLine);
    std::erase_if(outline.comments, [](const CommentRun& run) { return run.last == run.first; });
    outline.blocks = stack.TakeBlocks();
    return outline;
}
