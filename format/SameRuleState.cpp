/*
 * Decides whether two rule states, each standing at its own offset in its own text, would treat
 * the same following lines alike. Plain fields and lists are compared by value, while the
 * header-comment look-ahead is compared by its distance from each state's position, so that text
 * shifted by an edit can still match.
 */
#include "format/SameRuleState.h"

#include <string_view>

namespace {

bool Same(const OffRegions& a, const OffRegions& b) {
    return a.marked == b.marked && a.forms == b.forms;
}

bool Same(const OpenFrame& a, const OpenFrame& b) {
    return a.kind == b.kind && a.level == b.level;
}

// Both must be declared before SameList: lookup by argument type finds nothing for int, and does
// not reach into the unnamed namespace for CondBranches.
bool Same(int a, int b);
bool Same(const CondBranches& a, const CondBranches& b);

template <class T> bool SameList(const std::vector<T>& a, const std::vector<T>& b) {
    // Equal sizes are needed before the loop, which indexes b by a's count.
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!Same(a[k], b[k])) return false;
    return true;
}

bool Same(int a, int b) {
    return a == b;
}

bool Same(const RuleContext& a, const RuleContext& b) {
    return a.level == b.level && a.inDeclBlock == b.inDeclBlock && a.inClass == b.inClass &&
           a.interfaceDecl == b.interfaceDecl && a.inPrefix == b.inPrefix &&
           SameList(a.frames, b.frames);
}

bool Same(const CondBranches& a, const CondBranches& b) {
    return Same(a.atIf, b.atIf) && Same(a.firstEnd, b.firstEnd) && a.divided == b.divided &&
           a.ifLevel == b.ifLevel;
}

// The look-ahead of header comments is asked again only for a comment before lookedTo: one that
// ends where the state stands, or before it, holds nothing for the lines to come.
bool Same(const HeaderCommentState& a, std::size_t aAt, const HeaderCommentState& b,
          std::size_t bAt) {
    if (a.commentAbove != b.commentAbove) return false;
    const bool aStale = a.lookedTo <= aAt, bStale = b.lookedTo <= bAt;
    // Two stale look-aheads match whatever their leads say; a stale one never matches a live one.
    if (aStale || bStale) return aStale && bStale;
    constexpr std::size_t kEnd = std::string_view::npos;
    if ((a.lookedTo == kEnd) != (b.lookedTo == kEnd)) return false;
    // With a at 100 looking to 160 and b at 130 looking to 190, both reach 60 bytes ahead and
    // match if leads agree. npos is no distance, so two look-aheads that ran to the end skip the
    // subtraction.
    return (a.lookedTo == kEnd || a.lookedTo - aAt == b.lookedTo - bAt) && a.leads == b.leads;
}

} // namespace

bool SameRuleState(const FormatState& a, std::size_t aAt, const FormatState& b, std::size_t bAt) {
    // endText and testText are scratch: the walk builds them anew for every line.
    return a.level == b.level && a.continued == b.continued && a.textContinued == b.textContinued &&
           a.procStart == b.procStart && a.inDeclBlock == b.inDeclBlock && a.inClass == b.inClass &&
           a.interfaceDecl == b.interfaceDecl && a.blankRun == b.blankRun &&
           Same(a.header, aAt, b.header, bAt) && a.IndentSize == b.IndentSize &&
           Same(a.formatOff, b.formatOff) && a.rule == b.rule && a.inPrefix == b.inPrefix &&
           SameList(a.frames, b.frames) && SameList(a.conds, b.conds) &&
           SameList(a.lineRules, b.lineRules) && a.mended == b.mended;
}
