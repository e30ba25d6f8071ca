#include "lsp/OutlineAnswers.h"

#include "format/Outline.h"

namespace {

using json = nlohmann::json;

// The protocol's SymbolKind of a named block, or 0 for a block that is no symbol.
int SymbolKind(BlockKind kind) {
    switch (kind) {
    case BlockKind::Sub:
    case BlockKind::Function:
    case BlockKind::FastProc:
    case BlockKind::Macro: return 12; // Function
    case BlockKind::Method: return 6;
    case BlockKind::Property: return 7;
    case BlockKind::Class: return 5;
    case BlockKind::Interface: return 11;
    case BlockKind::Type:
    case BlockKind::Union: return 23; // Struct
    case BlockKind::Enum: return 10;
    default: return 0;
    }
}

json At(std::size_t line, std::size_t character) {
    return {{"line", line}, {"character", character}};
}

} // namespace

nlohmann::json FoldingRanges(std::string_view text) {
    const Outline outline = BuildOutline(text);
    json ranges = json::array();
    for (const OutlineBlock& block : outline.blocks) {
        const std::size_t end = block.closed && block.last > 0 ? block.last - 1 : block.last;
        if (end > block.first) ranges.push_back({{"startLine", block.first}, {"endLine", end}});
    }
    for (const CommentRun& run : outline.comments)
        ranges.push_back({{"startLine", run.first}, {"endLine", run.last}, {"kind", "comment"}});
    return ranges;
}

nlohmann::json DocumentSymbols(std::string_view text, PositionEncoding encoding) {
    const Outline outline = BuildOutline(text);
    const LineIndex index(text);
    // Each block's symbol, built innermost first so that children are complete when moved.
    std::vector<json> symbols(outline.blocks.size());
    std::vector<std::size_t> owner(outline.blocks.size(), OutlineBlock::kNoParent);
    for (std::size_t b = 0; b < outline.blocks.size(); ++b) {
        const OutlineBlock& block = outline.blocks[b];
        std::size_t up = block.parent;
        while (up != OutlineBlock::kNoParent && SymbolKind(outline.blocks[up].kind) == 0)
            up = outline.blocks[up].parent;
        owner[b] = up;
        if (SymbolKind(block.kind) == 0 || block.name.empty()) continue;
        const std::string_view opener = index.Line(block.first);
        const std::string_view closer = index.Line(block.last);
        symbols[b] = {{"name", block.name},
                      {"kind", SymbolKind(block.kind)},
                      {"range",
                       {{"start", At(block.first, 0)},
                        {"end", At(block.last, ColumnOf(closer, closer.size(), encoding))}}},
                      {"selectionRange",
                       {{"start", At(block.first, ColumnOf(opener, block.nameBegin, encoding))},
                        {"end", At(block.first, ColumnOf(opener, block.nameEnd, encoding))}}},
                      {"children", json::array()}};
    }
    json top = json::array();
    for (std::size_t b = outline.blocks.size(); b-- > 0;) {
        if (symbols[b].is_null()) continue;
        std::size_t up = owner[b];
        while (up != OutlineBlock::kNoParent && symbols[up].is_null()) up = owner[up];
        json& into = up == OutlineBlock::kNoParent ? top : symbols[up]["children"];
        into.insert(into.begin(), std::move(symbols[b]));
    }
    return top;
}
