/*
 * Answers what the block kinds are, which may hold which, and where a header line has its name.
 * The traits come from a table indexed by the kind. HeaderName walks a line word by word, with
 * EndsWord finding where a word stops and IsHeaderWord, through SameWord, telling keywords from
 * the name.
 */
#include <algorithm>
#include <array>

#include "format/Blocks.h"
#include "format/Lines.h"
#include "format/TestText.h"

namespace {

using S = SymbolKind;

// One row per BlockKind, in the enum's order.
// clang-format off
constexpr BlockTraits kTraits[] = {
    /* None      */ {},
    /* Macro     */ {.opener = "MACRO",     .named = true, .procedure = true, .symbol = S::Function},
    /* Type      */ {.opener = "TYPE",      .named = true,                    .symbol = S::Struct},
    /* Union     */ {.opener = "UNION",     .named = true,                    .symbol = S::Struct},
    /* Sub       */ {.opener = "SUB",       .named = true, .procedure = true, .symbol = S::Function},
    /* Function  */ {.opener = "FUNCTION",  .named = true, .procedure = true, .symbol = S::Function},
    /* Enum      */ {.opener = "ENUM",      .named = true,                    .symbol = S::Enum},
    /* Prefix    */ {.opener = "PREFIX"},
    /* AsmData   */ {.opener = "ASMDATA"},
    /* FastProc  */ {.opener = "FASTPROC",  .named = true, .procedure = true, .symbol = S::Function},
    /* If        */ {.opener = "IF"},
    /* CondIf    */ {.opener = "#IF"},
    /* For       */ {.opener = "FOR"},
    /* Do        */ {.opener = "DO"},
    /* While     */ {.opener = "WHILE"},
    /* Select    */ {.opener = "SELECT"},
    /* Try       */ {.opener = "TRY"},
    /* Class     */ {.opener = "CLASS",     .named = true,                    .symbol = S::Class},
    /* Interface */ {.opener = "INTERFACE", .named = true,                    .symbol = S::Interface},
    /* Property  */ {.opener = "PROPERTY",  .named = true, .procedure = true, .symbol = S::Property},
    /* Method    */ {.opener = "METHOD",    .named = true, .procedure = true, .symbol = S::Method},
};
// clang-format on
static_assert(std::size(kTraits) == static_cast<std::size_t>(BlockKind::Method) + 1);

// Lowers only the first argument, so the second must already be in lower case.
bool SameWord(std::string_view word, std::string_view lower) {
    return word.size() == lower.size() &&
           std::equal(word.begin(), word.end(), lower.begin(),
                      [](char a, char b) { return LowerAscii(a) == b; });
}

bool EndsWord(char c) {
    return c == ' ' || c == '\t' || c == '(' || c == '\'' || c == ':' || c == '=';
}

} // namespace

const BlockTraits& TraitsOf(BlockKind kind) {
    // The index is not checked: a kind added to the enum needs its row at the same place, or the
    // kinds after it read the wrong traits.
    return kTraits[static_cast<std::size_t>(kind)];
}

// Looks at one level only; EndAround asks it for each open block from the outermost in. An #IF may
// hold any header, a CLASS or INTERFACE a METHOD or PROPERTY, and a CLASS an INTERFACE. Everything
// else is refused, so a SUB header ends an open TYPE.
bool HeaderEncloses(BlockKind outer, BlockKind kind) {
    using K = BlockKind;
    if (outer == K::CondIf) return true;
    if (kind == K::Method || kind == K::Property) return outer == K::Class || outer == K::Interface;
    return kind == K::Interface && outer == K::Class;
}

bool IsHeaderWord(std::string_view word) {
    // Kept in lower case for SameWord. A word missing here would be taken for the name itself.
    static constexpr std::array<std::string_view, 18> kWords = {
        "callback", "static", "thread", "function", "sub",       "method",
        "property", "get",    "set",    "class",    "interface", "type",
        "union",    "enum",   "macro",  "fastproc", "private",   "override"};
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view w) { return SameWord(word, w); });
}

// Returns the first word that is no header word, as a begin and an end in line: "CLASS METHOD
// Area(x)" skips two words and gives 13 and 17.
std::pair<std::size_t, std::size_t> HeaderName(std::string_view line) {
    const std::string_view code = TrimComment(line);
    std::size_t pos = 0;
    while (pos < code.size()) {
        while (pos < code.size() && (code[pos] == ' ' || code[pos] == '\t')) ++pos;
        std::size_t end = pos;
        while (end < code.size() && !EndsWord(code[end])) ++end;
        // An empty word means the code has run out or a character such as "(" stands where the
        // name should be, as in "SUB (x)". Leaving here also keeps the loop from standing still,
        // since pos would not move on.
        if (end == pos) break;
        if (!IsHeaderWord(code.substr(pos, end - pos))) return {pos, end};
        pos = end;
    }
    // An empty range, from which Made gets an empty name.
    return {0, 0};
}
