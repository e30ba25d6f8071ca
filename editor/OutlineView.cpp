/*
 * Turns the engine's outline into fold levels and a procedure list. FoldLevels records where each
 * range starts and ends as changes in depth, then sums them down the lines. Procedures keeps the
 * named symbol blocks and links each to its enclosing entry, and EntryAt searches that list by
 * line.
 */
#include "editor/OutlineView.h"

#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

// A range [first, last] of lines that folds under first.
void AddRange(std::vector<int>& depthChange, std::vector<bool>& header, std::size_t first,
              std::size_t last) {
    if (last <= first || first >= header.size()) return;
    if (last >= header.size()) last = header.size() - 1;
    header[first] = true;
    ++depthChange[first + 1];
    --depthChange[last + 1];
}

} // namespace

std::vector<int> FoldLevels(const Outline& outline, std::size_t lineCount) {
    // The extra element takes the decrease of a range that ends on the last line.
    std::vector<int> depthChange(lineCount + 1, 0);
    std::vector<bool> header(lineCount, false);
    for (const OutlineBlock& block : outline.blocks) {
        const std::size_t end = block.closed && block.last > 0 ? block.last - 1 : block.last;
        AddRange(depthChange, header, block.first, end);
    }
    for (const CommentRun& run : outline.comments)
        AddRange(depthChange, header, run.first, run.last);
    std::vector<int> levels(lineCount);
    int depth = 0;
    for (std::size_t line = 0; line < lineCount; ++line) {
        depth += depthChange[line];
        levels[line] =
            Sci::SC_FOLDLEVELBASE + depth + (header[line] ? Sci::SC_FOLDLEVELHEADERFLAG : 0);
    }
    return levels;
}

std::vector<ProcedureEntry> Procedures(const Outline& outline) {
    const auto& blocks = outline.blocks;
    std::vector<ProcedureEntry> entries;
    // For each block the entry it is or stands in.
    std::vector<std::size_t> entryOf(blocks.size(), ProcedureEntry::kNoEntry);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const OutlineBlock& block = blocks[b];
        // Only an earlier block can be a parent, as its entry is already known; any other index
        // counts as none.
        const std::size_t up = block.parent < b ? entryOf[block.parent] : ProcedureEntry::kNoEntry;
        if (TraitsOf(block.kind).symbol == SymbolKind::None || block.name.empty()) {
            // A block that is not listed passes on its parent's entry, so a named block inside it
            // still gets the nearest listed one as parent.
            entryOf[b] = up;
            continue;
        }
        ProcedureEntry entry;
        entry.label = std::string(block.keyword) + " " + block.name;
        entry.line = block.first;
        entry.last = block.last;
        entry.parent = up;
        entry.depth = up == ProcedureEntry::kNoEntry ? 0 : entries[up].depth + 1;
        entryOf[b] = entries.size();
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::size_t EntryAt(const std::vector<ProcedureEntry>& entries, std::size_t line) {
    // Entries come in the order of their headers, so the last one that holds the line is the
    // innermost.
    std::size_t found = ProcedureEntry::kNoEntry;
    for (std::size_t e = 0; e < entries.size() && entries[e].line <= line; ++e)
        if (line <= entries[e].last) found = e;
    return found;
}
