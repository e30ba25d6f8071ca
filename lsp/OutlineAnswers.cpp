#include "lsp/OutlineAnswers.h"

#include "format/Outline.h"
#include "lsp/JsonText.h"
#include "lsp/Mapper.h"

#include <vector>

namespace {

// The protocol's SymbolKind of a named block, or 0 for a block that is no symbol.
int ProtocolSymbolKind(BlockKind kind) {
    return static_cast<int>(TraitsOf(kind).symbol);
}

} // namespace

std::string FoldingRanges(std::string_view text) {
    const Outline outline = BuildOutline(text);
    // Folding ranges count whole lines, in which the encoding plays no part.
    const Mapper lines(text, PositionEncoding::Utf8);
    std::string out = "[";
    auto add = [&](std::size_t first, std::size_t last, bool comment) {
        if (out.size() > 1) out += ',';
        out += "{\"endLine\":";
        out += std::to_string(lines.EngineEnd(last).line);
        if (comment) out += ",\"kind\":\"comment\"";
        out += ",\"startLine\":";
        out += std::to_string(lines.EngineAt(first, 0).line);
        out += '}';
    };
    for (const OutlineBlock& block : outline.blocks) {
        const std::size_t end =
            (block.closed || block.endedOnLast) && block.last > 0 ? block.last - 1 : block.last;
        if (end > block.first) add(block.first, end, false);
    }
    for (const CommentRun& run : outline.comments) add(run.first, run.last, true);
    out += ']';
    return out;
}

std::string DocumentSymbols(std::string_view text, PositionEncoding encoding) {
    const Outline outline = BuildOutline(text);
    const Mapper lines(text, encoding);
    const auto& blocks = outline.blocks;
    auto isSymbol = [&](std::size_t b) {
        return ProtocolSymbolKind(blocks[b].kind) != 0 && !blocks[b].name.empty();
    };
    // The blocks come in the order of their openers, each after the block it stands in, so the
    // symbols are written in that one pass: a symbol's children array stays open while the
    // blocks inside it follow, and the rest of its object is written when it closes.
    std::vector<std::size_t> open;
    std::vector<bool> hasChild;
    std::string out = "[";
    std::size_t symbols = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) symbols += isSymbol(b) ? 1 : 0;
    out.reserve(symbols * 256);
    auto close = [&] {
        const OutlineBlock& block = blocks[open.back()];
        out += "],\"kind\":";
        out += std::to_string(ProtocolSymbolKind(block.kind));
        out += ",\"name\":";
        AppendJsonString(out, block.name);
        out += ",\"range\":";
        AppendRange(out, lines.EngineAt(block.first, 0), lines.EngineEnd(block.last));
        out += ",\"selectionRange\":";
        AppendRange(out, lines.EngineAt(block.first, block.nameBegin),
                    lines.EngineAt(block.first, block.nameEnd));
        out += '}';
        open.pop_back();
        hasChild.pop_back();
    };
    // For each block the nearest symbol that is the block or stands around it.
    std::vector<std::size_t> nearest(blocks.size(), OutlineBlock::kNoParent);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::size_t parent = blocks[b].parent;
        const std::size_t up = parent < b ? nearest[parent] : OutlineBlock::kNoParent;
        if (!isSymbol(b)) {
            nearest[b] = up;
            continue;
        }
        nearest[b] = b;
        while (!open.empty() && open.back() != up) close();
        if (open.empty() ? out.size() > 1 : hasChild.back()) out += ',';
        if (!open.empty()) hasChild.back() = true;
        out += "{\"children\":[";
        open.push_back(b);
        hasChild.push_back(false);
    }
    while (!open.empty()) close();
    out += ']';
    return out;
}
