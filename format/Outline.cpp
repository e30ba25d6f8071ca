#include "format/Outline.h"

#include <algorithm>
#include <array>

#include "format/Comments.h"
#include "format/Format.h"
#include "format/Lines.h"
#include "format/RuleWalk.h"
#include "format/TestText.h"

namespace {

bool IsNamed(BlockKind kind) {
    switch (kind) {
    case BlockKind::Sub:
    case BlockKind::Function:
    case BlockKind::Method:
    case BlockKind::Property:
    case BlockKind::Class:
    case BlockKind::Interface:
    case BlockKind::Type:
    case BlockKind::Union:
    case BlockKind::Enum:
    case BlockKind::Macro:
    case BlockKind::FastProc: return true;
    default: return false;
    }
}

bool SameWord(std::string_view word, std::string_view lower) {
    return word.size() == lower.size() &&
           std::equal(word.begin(), word.end(), lower.begin(),
                      [](char a, char b) { return LowerAscii(a) == b; });
}

// The words that stand before the name of a procedure or type header.
bool IsHeaderWord(std::string_view word) {
    static constexpr std::array<std::string_view, 18> kWords = {
        "callback", "static", "thread", "function", "sub",       "method",
        "property", "get",    "set",    "class",    "interface", "type",
        "union",    "enum",   "macro",  "fastproc", "private",   "override"};
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view w) { return SameWord(word, w); });
}

bool EndsWord(char c) {
    return c == ' ' || c == '\t' || c == '(' || c == '\'' || c == ':' || c == '=';
}

// The first word of the line's code that is not a header keyword: [begin, end) of line.
std::pair<std::size_t, std::size_t> HeaderName(std::string_view line) {
    const std::string_view code = TrimComment(line);
    std::size_t pos = 0;
    while (pos < code.size()) {
        while (pos < code.size() && (code[pos] == ' ' || code[pos] == '\t')) ++pos;
        std::size_t end = pos;
        while (end < code.size() && !EndsWord(code[end])) ++end;
        if (end == pos) break;
        if (!IsHeaderWord(code.substr(pos, end - pos))) return {pos, end};
        pos = end;
    }
    return {0, 0};
}

bool IsCommentLine(std::string_view line) {
    const std::size_t text = line.find_first_not_of(" \t");
    if (text == std::string_view::npos) return false;
    return FindCommentStart(line) == text || FindRemComment(line) == text;
}

} // namespace

Outline BuildOutline(std::string_view document) {
    const SourceLines lines(document, IsLfOnly(DocumentLineEnding(document)));
    FormatState state;
    Outline outline;
    std::vector<std::size_t> open; // indexes of the blocks still open, innermost last
    std::size_t lastLine = 0;
    bool inRun = false;
    WalkRules(lines, document.size() + 1, state, [&](std::size_t index, const LineSpan& span) {
        const std::string_view text = lines.Text(span);
        if (IsCommentLine(text)) {
            if (inRun && outline.comments.back().last + 1 == index)
                outline.comments.back().last = index;
            else
                outline.comments.push_back({index, index});
            inRun = true;
        } else {
            inRun = false;
        }
        lastLine = index;
        const BlockStep step = BlockOfRule(state.rule);
        if (step.role == BlockRole::Open) {
            OutlineBlock block;
            block.kind = step.kind;
            block.first = block.last = index;
            block.parent = open.empty() ? OutlineBlock::kNoParent : open.back();
            if (IsNamed(step.kind)) {
                const auto [begin, end] = HeaderName(text);
                block.name = std::string(text.substr(begin, end - begin));
                // text has the line's indentation cut off; the offsets count from the line's start.
                const auto lead = static_cast<std::size_t>(text.data() - lines.Raw(span).data());
                block.nameBegin = lead + begin;
                block.nameEnd = lead + end;
            }
            open.push_back(outline.blocks.size());
            outline.blocks.push_back(std::move(block));
        } else if (step.role == BlockRole::Close) {
            const auto found = std::find_if(open.rbegin(), open.rend(), [&](std::size_t b) {
                return outline.blocks[b].kind == step.kind;
            });
            if (found == open.rend()) return;
            const auto at = std::prev(found.base());
            for (auto inner = std::next(at); inner != open.end(); ++inner)
                outline.blocks[*inner].last = index > 0 ? index - 1 : 0;
            outline.blocks[*at].last = index;
            outline.blocks[*at].closed = true;
            open.erase(at, open.end());
        }
    });
    std::erase_if(outline.comments, [](const CommentRun& run) { return run.last == run.first; });
    for (std::size_t b : open) outline.blocks[b].last = lastLine;
    return outline;
}
