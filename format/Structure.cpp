#include "format/Structure.h"

#include <algorithm>

#include "format/Format.h"
#include "format/RuleWalk.h"

namespace {

struct OpenBlock {
    BlockKind kind;
    std::size_t line;
    std::string name;
};

std::string At(std::size_t line) {
    return "line " + std::to_string(line);
}

// Why a closer of this kind may find its block not open.
std::string_view NothingOpenHint(BlockKind kind) {
    switch (kind) {
    case BlockKind::For: return "; a FOR after a colon is not seen as an opener";
    case BlockKind::Do: return "; a DO after a colon is not seen as an opener";
    case BlockKind::While: return "; a WHILE after a colon is not seen as an opener";
    case BlockKind::Select: return "; a SELECT after a colon is not seen as an opener";
    case BlockKind::If:
        return "; an IF with a statement after its THEN is a one-line IF and opens nothing";
    default: return "";
    }
}

// Why an opener of this kind may be open when its programmer thought it closed.
std::string_view StillOpenHint(BlockKind kind) {
    switch (kind) {
    case BlockKind::If: return "; an IF with nothing after its THEN opens a block";
    default: return "";
    }
}

class StructureWalk {
  public:
    void Line(std::size_t line, const BlockStep& step) {
        switch (step.role) {
        case BlockRole::None: return;
        case BlockRole::Open: return Open(line, step);
        case BlockRole::Middle: return Divide(line, step);
        case BlockRole::Close: return Close(line, step);
        }
    }

    std::vector<StructureReport> Finish() {
        for (const OpenBlock& block : stack_)
            Report(block.line,
                   block.name + " at " + At(block.line) + " is still open at the end of the text" +
                       std::string(StillOpenHint(block.kind)),
                   block.name + " never closed");
        stack_.clear();
        return std::move(reports_);
    }

  private:
    void Report(std::size_t line, std::string message, std::string brief) {
        reports_.push_back({line, std::move(message), std::move(brief)});
    }

    // The innermost open block of kind, or stack_.end().
    std::vector<OpenBlock>::iterator Find(BlockKind kind) {
        auto found = std::find_if(stack_.rbegin(), stack_.rend(),
                                  [&](const OpenBlock& b) { return b.kind == kind; });
        return found == stack_.rend() ? stack_.end() : std::prev(found.base());
    }

    // The blocks opened inside block and not closed before line's step closes or divides it.
    void ReportInner(std::vector<OpenBlock>::iterator block, std::size_t line,
                     const BlockStep& step) {
        for (auto inner = std::next(block); inner != stack_.end(); ++inner)
            Report(inner->line,
                   inner->name + " at " + At(inner->line) + " is still open at the " + step.name +
                       " of " + At(line) + ", which belongs to the " + block->name + " of " +
                       At(block->line) + std::string(StillOpenHint(inner->kind)),
                   inner->name + " still open at the " + step.name + " of " + At(line));
        stack_.erase(std::next(block), stack_.end());
    }

    void Open(std::size_t line, const BlockStep& step) {
        if (IsProcedure(step.kind)) {
            const auto outer = std::find_if(stack_.rbegin(), stack_.rend(),
                                            [](const OpenBlock& b) { return IsProcedure(b.kind); });
            if (outer != stack_.rend()) {
                const bool inCondIf = Find(BlockKind::CondIf) != stack_.end();
                Report(
                    line,
                    step.name + " at " + At(line) + " starts inside the " + outer->name + " of " +
                        At(outer->line) + ", which the formatter sees still open" +
                        (inCondIf ? "; two headers in the branches of an #IF share one body" : ""),
                    step.name + " inside the " + outer->name + " of " + At(outer->line));
            }
        }
        stack_.push_back({step.kind, line, step.name});
    }

    void Divide(std::size_t line, const BlockStep& step) {
        const auto block = Find(step.kind);
        if (block == stack_.end()) {
            const std::string opener(OpenerName(step.kind));
            Report(line,
                   step.name + " at " + At(line) + " stands in no " + opener +
                       " block the formatter saw open" + std::string(NothingOpenHint(step.kind)),
                   step.name + " outside any " + opener);
            return;
        }
        ReportInner(block, line, step);
    }

    void Close(std::size_t line, const BlockStep& step) {
        const auto block = Find(step.kind);
        if (block == stack_.end()) {
            Report(line,
                   step.name + " at " + At(line) + " closes nothing the formatter saw open" +
                       std::string(NothingOpenHint(step.kind)),
                   step.name + " closes nothing open");
            return;
        }
        ReportInner(block, line, step);
        stack_.pop_back();
    }

    std::vector<OpenBlock> stack_;
    std::vector<StructureReport> reports_;
};

} // namespace

std::vector<StructureReport> ReportStructure(std::string_view document) {
    const SourceLines lines(document, IsLfOnly(DocumentLineEnding(document)));
    FormatState state;
    StructureWalk walk;
    int lowest = 0;
    WalkRules(lines, document.size() + 1, state, [&](std::size_t index, const LineSpan&) {
        lowest = std::min(lowest, state.level);
        walk.Line(index + 1, BlockOfRule(state.rule));
    });
    auto reports = walk.Finish();
    if (lowest >= 0 && state.level == 0) return {};
    return reports;
}
