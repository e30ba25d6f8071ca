#include "format/IndentRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "format/LineScan.h"
#include "format/LineWalk.h"
#include "format/RuleFrames.h"
#include "format/TestText.h"

namespace {

// Extra conditions that do not fit the begins/ends/has columns.
enum class Extra {
    None,
    EndIf,         // continued IF: the statement's end text makes it a one-line IF
    EndFor,        // continued FOR: the end text holds NEXT
    EndDo,         // continued DO: the end text closes the loop
    InterfaceDecl, // only inside an interface declaration
    LoopWord,      // ends with the word LOOP, not EXIT LOOP or ITERATE LOOP
};

enum class Flag {
    None,
    DeclOn,
    DeclOff,
    ClassOn,
    ClassOff,
    InterfaceOn,
    InterfaceOff,
    PrefixOn,
    PrefixOff
};

struct IndentRule {
    std::string_view begins{};    // t begins with this (empty: no test)
    std::string_view ends{};      // t ends with this
    std::string_view has{};       // t holds this
    std::string_view tailAfter{}; // t holds this and more than one character follows its last one
    std::string_view notBegins{}; // t does not begin with this
    std::string_view notEnds{};   // t does not end with this
    bool notD = false;            // only outside TYPE, UNION and ENUM blocks
    Extra extra = Extra::None;
    int before = 0;
    int after = 0;
    bool proc = false;
    Flag flag = Flag::None;
    BlockKind kind = BlockKind::None; // the block the line opens, divides or closes
    BlockRole role = BlockRole::None;
};

using K = BlockKind;
using R = BlockRole;

// The ordered rule list; the first row that matches decides.
// clang-format off
const IndentRule kRules[] = {
    /*  1 */ {.begins = "macro ", .has = "=", .proc = true, .kind = K::Macro, .role = R::Declare},
    /*  2 */ {.begins = "type ", .ends = "end type ", .proc = true},
    /*  3 */ {.begins = "union ", .ends = "end union ", .proc = true},
    /*  4 */ {.begins = "sub ", .ends = "end sub ", .proc = true},
    /*  5 */ {.begins = "function ", .ends = "end function ", .proc = true},
    /*  6 */ {.begins = "callback ", .ends = "end function ", .proc = true},
    /*  7 */ {.begins = "thread ", .ends = "end function ", .proc = true},
    /*  8 */ {.begins = "fastproc ", .ends = "end fastproc ", .proc = true},
    /*  9 */ {.begins = "asmdata ", .ends = "end asmdata ", .proc = true},
    /* 10 */ {.begins = "macro ", .notD = true, .after = 1, .proc = true, .kind = K::Macro, .role = R::Open},
    /* 11 */ {.begins = "end macro", .before = -1, .kind = K::Macro, .role = R::Close},
    /* 12 */ {.begins = "type ", .notBegins = "type set ", .notD = true, .after = 1, .proc = true, .flag = Flag::DeclOn, .kind = K::Type, .role = R::Open},
    /* 13 */ {.begins = "end type", .before = -1, .flag = Flag::DeclOff, .kind = K::Type, .role = R::Close},
    /* 14 */ {.begins = "union ", .notD = true, .after = 1, .proc = true, .flag = Flag::DeclOn, .kind = K::Union, .role = R::Open},
    /* 15 */ {.begins = "end union", .before = -1, .flag = Flag::DeclOff, .kind = K::Union, .role = R::Close},
    /* 16 */ {.begins = "sub ", .notD = true, .after = 1, .proc = true, .kind = K::Sub, .role = R::Open},
    /* 17 */ {.begins = "end sub", .before = -1, .kind = K::Sub, .role = R::Close},
    /* 18 */ {.begins = "function ", .notBegins = "function =", .notD = true, .after = 1, .proc = true, .kind = K::Function, .role = R::Open},
    /* 19 */ {.begins = "callback ", .notD = true, .after = 1, .proc = true, .kind = K::Function, .role = R::Open},
    /* 20 */ {.begins = "thread function ", .after = 1, .proc = true, .kind = K::Function, .role = R::Open},
    /* 21 */ {.begins = "end function", .before = -1, .kind = K::Function, .role = R::Close},
    /* 22 */ {.begins = "enum ", .notD = true, .after = 1, .flag = Flag::DeclOn, .kind = K::Enum, .role = R::Open},
    /* 23 */ {.begins = "end enum", .before = -1, .flag = Flag::DeclOff, .kind = K::Enum, .role = R::Close},
    /* 24 */ {.begins = "prefix ="},
    /* 25 */ {.begins = "prefix ", .notD = true, .after = 1, .flag = Flag::PrefixOn, .kind = K::Prefix, .role = R::Open},
    /* 26 */ {.begins = "end prefix", .before = -1, .flag = Flag::PrefixOff, .kind = K::Prefix, .role = R::Close},
    /* 27 */ {.begins = "asmdata ", .notD = true, .after = 1, .kind = K::AsmData, .role = R::Open},
    /* 28 */ {.begins = "end asmdata", .before = -1, .kind = K::AsmData, .role = R::Close},
    /* 29 */ {.begins = "fastproc ", .notD = true, .after = 1, .kind = K::FastProc, .role = R::Open},
    /* 30 */ {.begins = "end fastproc", .before = -1, .kind = K::FastProc, .role = R::Close},
    /* 31 */ {.begins = "if ", .ends = " _ ", .extra = Extra::EndIf},
    /* 32 */ {.begins = "for ", .ends = " _ ", .extra = Extra::EndFor},
    /* 33 */ {.begins = "do ", .ends = " _ ", .extra = Extra::EndDo},
    /* 34 */ {.begins = "if ", .tailAfter = "then "},
    /* 35 */ {.begins = "if ", .has = "goto "},
    /* 36 */ {.begins = "if ", .tailAfter = "else "},
    /* 37 */ {.begins = "for ", .has = "next "},
    /* 38 */ {.begins = "do ", .ends = "loop "},
    /* 39 */ {.begins = "do ", .tailAfter = "loop while "},
    /* 40 */ {.begins = "do ", .tailAfter = "loop until "},
    /* 41 */ {.begins = "while ", .ends = "wend "},
    /* 42 */ {.begins = "while ", .ends = "loop "},
    /* 43 */ {.begins = "try ", .ends = "end try "},
    /* 44 */ {.begins = "if ", .notD = true, .after = 1, .kind = K::If, .role = R::Open},
    /* 45 */ {.begins = "elseif ", .notD = true, .before = -1, .after = 1, .kind = K::If, .role = R::Middle},
    /* 46 */ {.begins = "else ", .notD = true, .before = -1, .after = 1, .kind = K::If, .role = R::Middle},
    /* 47 */ {.begins = "end if", .before = -1, .kind = K::If, .role = R::Close},
    /* 48 */ {.begins = "#if ", .after = 1, .kind = K::CondIf, .role = R::Open},
    /* 49 */ {.begins = "#elseif ", .before = -1, .after = 1, .kind = K::CondIf, .role = R::Middle},
    /* 50 */ {.begins = "#endif", .before = -1, .kind = K::CondIf, .role = R::Close},
    /* 51 */ {.begins = "for ", .notD = true, .after = 1, .kind = K::For, .role = R::Open},
    /* 52 */ {.begins = "next ", .notD = true, .before = -1, .kind = K::For, .role = R::Close},
    /* 53 */ {.begins = "do ", .notD = true, .after = 1, .kind = K::Do, .role = R::Open},
    /* 54 */ {.begins = "loop ", .notD = true, .before = -1, .kind = K::Do, .role = R::Close},
    /* 55 */ {.ends = " loop ", .extra = Extra::LoopWord, .before = -1, .kind = K::Do, .role = R::Close},
    /* 56 */ {.begins = "while ", .notD = true, .after = 1, .kind = K::While, .role = R::Open},
    /* 57 */ {.begins = "wend ", .notD = true, .before = -1, .kind = K::While, .role = R::Close},
    /* 58 */ {.begins = "end while", .before = -1, .kind = K::While, .role = R::Close},
    /* 59 */ {.begins = "select ", .notD = true, .after = 2, .kind = K::Select, .role = R::Open},
    /* 60 */ {.begins = "case ", .notD = true, .before = -1, .after = 1, .kind = K::Select, .role = R::Middle},
    /* 61 */ {.begins = "case else ", .before = -1, .after = 1, .kind = K::Select, .role = R::Middle},
    /* 62 */ {.begins = "end select", .before = -2, .kind = K::Select, .role = R::Close},
    /* 63 */ {.begins = "try ", .notD = true, .after = 1, .kind = K::Try, .role = R::Open},
    /* 64 */ {.begins = "catch ", .notD = true, .before = -1, .after = 1, .kind = K::Try, .role = R::Middle},
    /* 65 */ {.begins = "finally ", .ends = "end try ", .before = -1, .kind = K::Try, .role = R::Close},
    /* 66 */ {.begins = "finally ", .notD = true, .before = -1, .after = 1, .kind = K::Try, .role = R::Middle},
    /* 67 */ {.begins = "end try ", .before = -1, .kind = K::Try, .role = R::Close},
    /* 68 */ {.begins = "class method ", .after = 1, .proc = true, .kind = K::Method, .role = R::Open},
    /* 69 */ {.begins = "override method ", .after = 1, .proc = true, .kind = K::Method, .role = R::Open},
    /* 70 */ {.begins = "class ", .notD = true, .after = 1, .proc = true, .flag = Flag::ClassOn, .kind = K::Class, .role = R::Open},
    /* 71 */ {.begins = "end class", .before = -1, .flag = Flag::ClassOff, .kind = K::Class, .role = R::Close},
    /* 72 */ {.begins = "interface ", .ends = "end interface ", .proc = true},
    /* 73 */ {.begins = "method ", .ends = "end method ", .proc = true},
    /* 74 */ {.begins = "interface ", .notD = true, .after = 1, .proc = true, .flag = Flag::InterfaceOn, .kind = K::Interface, .role = R::Open},
    /* 75 */ {.begins = "end interface", .before = -1, .flag = Flag::InterfaceOff, .kind = K::Interface, .role = R::Close},
    /* 76 */ {.begins = "property ="},
    /* 77 */ {.begins = "property objresult", .proc = true},
    /* 78 */ {.begins = "property ", .ends = "end property ", .proc = true},
    /* 79 */ {.begins = "property ", .notD = true, .extra = Extra::InterfaceDecl, .proc = true, .kind = K::Property, .role = R::Declare},
    /* 80 */ {.begins = "override property ", .ends = "end property ", .proc = true},
    /* 81 */ {.begins = "override property ", .after = 1, .proc = true, .kind = K::Property, .role = R::Open},
    /* 82 */ {.begins = "property ", .notEnds = "end property ", .notD = true, .after = 1, .proc = true, .kind = K::Property, .role = R::Open},
    /* 83 */ {.begins = "end property", .before = -1, .kind = K::Property, .role = R::Close},
    /* 84 */ {.begins = "method ="},
    /* 85 */ {.begins = "method objresult", .proc = true},
    /* 86 */ {.begins = "thread method ", .after = 1, .proc = true, .kind = K::Method, .role = R::Open},
    /* 87 */ {.begins = "method ", .notD = true, .extra = Extra::InterfaceDecl, .proc = true, .kind = K::Method, .role = R::Declare},
    /* 88 */ {.begins = "method ", .notD = true, .after = 1, .proc = true, .kind = K::Method, .role = R::Open},
    /* 89 */ {.begins = "end method", .before = -1, .kind = K::Method, .role = R::Close},
};
// clang-format on

constexpr std::size_t kRuleCount = std::size(kRules);

// Where x last occurs in t, or npos. A byte loop: t is a short test text and x a keyword.
std::size_t LastOf(std::string_view t, std::string_view x) {
    if (x.size() > t.size()) return std::string_view::npos;
    for (std::size_t pos = t.size() - x.size() + 1; pos-- > 0;)
        if (t[pos] == x[0] && SameBytes(t.data() + pos, x.data(), x.size())) return pos;
    return std::string_view::npos;
}

// For this and Has, x is one of kInnerWords: of a long line's middle, the test text keeps only
// which of those it held.
bool TailAfterLast(std::string_view t, std::string_view x) {
    const std::size_t pos = LastOf(t, x);
    return pos != std::string_view::npos && t.size() - (pos + x.size()) > 1;
}

bool Has(std::string_view t, std::string_view x) {
    return LastOf(t, x) != std::string_view::npos;
}

// A continued IF, FOR or DO line: the statement's end text decides whether it is a one-line form.
bool EndTextCloses(Extra extra, std::string_view e) {
    switch (extra) {
    case Extra::EndIf:
        return TailAfterLast(e, "then ") || Has(e, "goto ") || TailAfterLast(e, "else ");
    case Extra::EndFor: return Has(e, "next ");
    case Extra::EndDo:
        return EndsWith(e, "loop ") || TailAfterLast(e, "loop while ") ||
               TailAfterLast(e, "loop until ");
    default: return true;
    }
}

// The first eight bytes of a text as one number (zero bytes past its end), so that a rule's
// prefix is tested with one comparison. Keywords hold no NUL byte, so the padding never matches.
std::uint64_t Head8(std::string_view t) {
    std::uint64_t head = 0;
    // Most texts hold eight bytes: one load of a fixed size. (A rule without a prefix has an
    // empty view whose data() is null, which memcpy may not get.)
    if (t.size() >= 8) {
        std::memcpy(&head, t.data(), 8);
        return head;
    }
    char bytes[8] = {};
    for (std::size_t k = 0; k < t.size(); ++k) bytes[k] = t[k];
    std::memcpy(&head, bytes, 8);
    return head;
}

// One rule as the index holds it: the first eight bytes of its prefix and their mask.
struct Candidate {
    std::uint64_t head;
    std::uint64_t mask;
    unsigned char rule;
    bool operator==(const Candidate&) const = default;
};

// Rules in order, grouped by the first byte a test text must have to match; rules without a
// prefix stand in every group.
struct RuleIndex {
    std::array<std::vector<Candidate>, 256> byFirst;
    RuleIndex() {
        for (std::size_t r = 0; r < kRuleCount; ++r) {
            const auto begins = kRules[r].begins;
            const std::size_t n = std::min<std::size_t>(begins.size(), 8);
            const std::uint64_t mask =
                n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
            const Candidate candidate{Head8(begins) & mask, mask, static_cast<unsigned char>(r)};
            for (int c = 0; c < 256; ++c)
                if (begins.empty() || static_cast<unsigned char>(begins[0]) == c)
                    byFirst[c].push_back(candidate);
        }
    }
};

const RuleIndex& Index() {
    static const RuleIndex index;
    return index;
}

// A label line: t ends ": " and what stands before the final " : " is one word of label bytes.
bool IsLabel(std::string_view t) {
    if (!EndsWith(t, ": ")) return false;
    std::string_view head = t.substr(0, t.size() >= 3 ? t.size() - 3 : 0);
    while (!head.empty() && head.front() == ' ') head.remove_prefix(1);
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    return std::all_of(head.begin(), head.end(), IsLabelByte);
}

std::size_t Spaces(const FormatState& state, int level) {
    return static_cast<std::size_t>(static_cast<long long>(state.IndentSize) * std::max(level, 0));
}

void SetFlag(FormatState& state, Flag flag) {
    switch (flag) {
    case Flag::None: break;
    case Flag::DeclOn: state.inDeclBlock = true; break;
    case Flag::DeclOff: state.inDeclBlock = false; break;
    case Flag::ClassOn: state.inClass = true; break;
    case Flag::ClassOff: state.inClass = false; break;
    case Flag::InterfaceOn: state.interfaceDecl = !state.inClass; break;
    case Flag::InterfaceOff: state.interfaceDecl = false; break;
    case Flag::PrefixOn: state.inPrefix = true; break;
    case Flag::PrefixOff: state.inPrefix = false; break;
    }
}

// Applies a matched rule and returns the line's indentation.
std::size_t Apply(FormatState& state, const IndentRule& rule) {
    state.level += rule.before;
    const std::size_t spaces = Spaces(state, state.level);
    state.level += rule.after;
    state.procStart = rule.proc;
    SetFlag(state, rule.flag);
    return spaces;
}

// A line the rules placed at level without changing it, as a closer with nothing open is.
std::size_t Keep(FormatState& state, const IndentRule& rule, int level) {
    state.procStart = rule.proc;
    SetFlag(state, rule.flag);
    return Spaces(state, level);
}

// Applies a rule within the frames (RuleFrames.h): a header starts at its enclosure's level, an
// END closes its frame, a closer stops at the body it stands in, an #IF's branches start alike.
std::size_t Place(FormatState& state, const IndentRule& rule) {
    const bool frame = IsFrameKind(rule.kind);
    if (rule.kind == K::CondIf && rule.role == R::Middle && !DivideBranches(state))
        state.mended = true;
    if (frame && rule.role == R::Close) {
        int lineLevel = state.level;
        const bool closed =
            rule.kind == K::CondIf ? EndBranches(state, lineLevel) : CloseFrame(state, rule.kind);
        if (!closed) state.mended = true;
        if (closed && rule.kind != K::CondIf) lineLevel = state.level;
        return Keep(state, rule, lineLevel);
    }
    if (frame && rule.role == R::Open && rule.kind != K::CondIf) StartHeader(state, rule.kind);
    if (rule.before < 0) {
        // A closer stops at the body it stands in; ELSE, CASE and the like only at 0.
        const int floor = rule.role == R::Close ? LevelFloor(state) : 0;
        if (state.level + rule.before < floor) {
            state.mended = state.mended || !InMacro(state);
            if (state.level <= floor) return Keep(state, rule, state.level);
            state.level = floor - rule.before;
        }
    }
    const int lineLevel = state.level + rule.before;
    const std::size_t spaces = Apply(state, rule);
    if (frame && rule.role == R::Open) PushFrame(state, rule.kind, lineLevel);
    return spaces;
}

// The last place of each inner word in a line's test text, each looked up once, when first
// asked: the statements after a colon share the line's end.
class LastWords {
  public:
    explicit LastWords(std::string_view line) : line_(line) {}
    std::size_t Of(std::size_t k) {
        if (!(found_ & (1u << k))) {
            last_[k] = LastOf(line_, kInnerWords[k]);
            found_ |= 1u << k;
        }
        return last_[k];
    }

  private:
    std::string_view line_;
    std::array<std::size_t, std::size(kInnerWords)> last_{};
    unsigned found_ = 0;
};

// One statement of a test text: the bytes from one of its starts to the line's end.
struct Statement {
    std::string_view line;
    std::size_t from = 0;
    LastWords* lastWords = nullptr;                  // for the statements after the first
    std::size_t firstSpace = std::string_view::npos; // where its first word ends, when known

    std::string_view Text() const { return line.substr(from); }
    // Where x last occurs in the statement, or npos; x is one of kInnerWords.
    std::size_t Last(std::string_view x) const {
        if (!lastWords) return LastOf(line, x);
        for (std::size_t k = 0; k < std::size(kInnerWords); ++k) {
            if (kInnerWords[k] != x) continue;
            const std::size_t last = lastWords->Of(k);
            return last != std::string_view::npos && last >= from ? last - from
                                                                  : std::string_view::npos;
        }
        return LastOf(Text(), x);
    }
    bool Has(std::string_view x) const { return Last(x) != std::string_view::npos; }
    bool TailAfterLast(std::string_view x) const {
        const std::size_t pos = Last(x);
        return pos != std::string_view::npos && Text().size() - (pos + x.size()) > 1;
    }
};

// The columns of a rule that test the text alone (the first eight bytes of its prefix are known
// to match).
bool TextMatches(const IndentRule& rule, const Statement& s) {
    const std::string_view t = s.Text();
    if (rule.begins.size() > 8 && !BeginsWith(t, rule.begins)) return false;
    if (!rule.ends.empty() && !EndsWith(t, rule.ends)) return false;
    if (!rule.has.empty() && !s.Has(rule.has)) return false;
    if (!rule.tailAfter.empty() && !s.TailAfterLast(rule.tailAfter)) return false;
    if (!rule.notBegins.empty() && BeginsWith(t, rule.notBegins)) return false;
    return rule.notEnds.empty() || !EndsWith(t, rule.notEnds);
}

// A rule's extra condition; the look-ahead of a continued statement runs only when asked.
bool ExtraHolds(Extra extra, std::string_view t, FormatState& state, const LineSpan& current,
                const SourceLines& lines) {
    switch (extra) {
    case Extra::None: return true;
    case Extra::EndIf:
    case Extra::EndFor:
    case Extra::EndDo:
        FindEndOfStatement(state, current, lines);
        return EndTextCloses(extra, state.endText.View());
    case Extra::InterfaceDecl: return state.interfaceDecl;
    case Extra::LoopWord: return !EndsWith(t, "exit loop ") && !EndsWith(t, "iterate loop ");
    }
    return true;
}

// Where the first space of a test text stands (its size when it has none). A byte loop: the
// first word is a few bytes long.
std::size_t FirstSpace(std::string_view t) {
    std::size_t k = 0;
    while (k < t.size() && t[k] != ' ') ++k;
    return k;
}

// Where the first space of a statement's text stands.
std::size_t FirstSpaceOf(const Statement& s) {
    return s.firstSpace != std::string_view::npos ? s.firstSpace : FirstSpace(s.Text());
}

// A block keyword followed directly by "=": an assignment to a variable of that name. space is
// where the first space of t stands.
bool IsAssignment(std::string_view t, std::size_t space) {
    return t.size() - space >= 3 && t[space + 1] == '=' && t[space + 2] == ' ';
}

// A header the members of a TYPE, UNION or ENUM left open cannot be: a member is "name AS type"
// or "name(bounds) AS type", a header names what it opens. A UNION stands inside a TYPE and
// opens nothing there.
bool HeaderInDecl(const IndentRule& rule, const Statement& s) {
    if (rule.role != R::Open || !IsFrameKind(rule.kind) || rule.kind == K::Union) return false;
    const std::string_view t = s.Text();
    const std::size_t space = FirstSpaceOf(s);
    if (space == t.size()) return false;
    const std::string_view second = t.substr(space + 1);
    return !second.empty() && !BeginsWith(second, "as ") && second[0] != '(' && second[0] != '=';
}

// The row that closes a PREFIX block, the only one read inside it.
const std::size_t kEndPrefix = [] {
    std::size_t r = 0;
    while (kRules[r].begins != "end prefix") ++r;
    return r;
}();

// A rule that reads the statement to the line's end (a one-line block, a one-line IF, the LOOP
// at a line's end): what follows belongs to it and is not read as statements of its own.
bool TakesTheRest(const IndentRule& rule) {
    return !rule.ends.empty() || !rule.has.empty() || !rule.tailAfter.empty();
}

// Whether a statement is an assignment (IsAssignment), found out when first asked: most
// statements meet no row that asks.
class LazyAssignment {
  public:
    explicit LazyAssignment(const Statement& s) : s_(s) {}
    bool Is() {
        if (known_ < 0) known_ = IsAssignment(s_.Text(), FirstSpaceOf(s_)) ? 1 : 0;
        return known_ == 1;
    }

  private:
    const Statement& s_;
    int known_ = -1;
};

// The first row that matches statement s, or -1 for an ordinary statement. words, when given,
// is the rows its first word can match (WordIndex), else the rows of its first byte are tried.
int Match(FormatState& state, const Statement& s, const LineSpan& current, const SourceLines& lines,
          const std::vector<Candidate>* words) {
    const std::string_view t = s.Text();
    // Inside a PREFIX block only its END PREFIX counts, and the END of a procedure it was left
    // open in.
    if (state.inPrefix) {
        if (BeginsWith(t, "end prefix")) return static_cast<int>(kEndPrefix);
        if (!BeginsWith(t, "end ")) return -1;
    }
    const auto& candidates =
        words ? *words : Index().byFirst[t.empty() ? 0 : static_cast<unsigned char>(t[0])];
    const std::uint64_t head = Head8(t);
    LazyAssignment assignment{s};
    // Nothing the loop calls changes it.
    const bool inPrefix = state.inPrefix;
    for (const Candidate& candidate : candidates) {
        if ((head & candidate.mask) != candidate.head) continue;
        const IndentRule& rule = kRules[candidate.rule];
        if (inPrefix && !(rule.role == R::Close && IsFrameKind(rule.kind))) continue;
        if ((rule.role == R::Open || rule.role == R::Declare) && assignment.Is()) continue;
        if (!TextMatches(rule, s) || (rule.notD && state.inDeclBlock && !HeaderInDecl(rule, s)))
            continue;
        if (!ExtraHolds(rule.extra, t, state, current, lines)) continue;
        return candidate.rule;
    }
    return -1;
}

// Where the statement after the one that starts at from begins: after its colon outside strings;
// npos when it is the line's last.
std::size_t NextStatement(std::string_view t, std::size_t from) {
    bool inString = false;
    for (std::size_t at = from;;) {
        const std::size_t colon = t.find(':', at);
        if (colon == std::string_view::npos) return colon;
        for (std::size_t q = t.find('"', at); q < colon; q = t.find('"', q + 1))
            inString = !inString;
        if (!inString && colon + 2 < t.size() && t[colon + 1] == ' ') return colon + 2;
        at = colon + 1;
    }
}

const IndentRule& RuleOf(int row) {
    static constexpr IndentRule kOrdinary{};
    return row < 0 ? kOrdinary : kRules[row];
}

// What the rules made of one statement.
struct Placed {
    int row;
    std::size_t spaces;
    bool goesOn; // the statements after it are read
};

Placed Statements(FormatState& state, const Statement& s, const LineSpan& current,
                  const SourceLines& lines, const std::vector<Candidate>* words = nullptr) {
    const int row = Match(state, s, current, lines, words);
    // #ELSE has no row of its own: it is written as a line of the #IF's body.
    if (row < 0 && BeginsWith(s.Text(), "#else ") && !DivideBranches(state)) state.mended = true;
    const IndentRule& rule = RuleOf(row);
    if (rule.role != R::None) state.lineRules.push_back(row);
    const std::size_t spaces = Place(state, rule);
    return {row, spaces, !TakesTheRest(rule) && !state.inPrefix};
}

// The bytes the test text puts a space before (when anything stands before them).
bool SpacedAfter(char c) {
    return c == ' ' || c == '\t' || c == '(' || c == '=' || c == ':';
}

// Whether the test text of code ends with the word w: code ends with w in any letter case, after
// a blank or a spaced byte.
bool EndsWithWord(std::string_view code, std::string_view w) {
    if (code.size() <= w.size() || !SpacedAfter(code[code.size() - w.size() - 1])) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
        if (LowerAscii(code[code.size() - w.size() + k]) != w[k]) return false;
    return true;
}

// IsContinued and the ends test of the LOOP rule on the test text of code, without building it.
bool EndsWithMark(std::string_view code) {
    return EndsWithWord(code, "_");
}
bool EndsWithLoopWord(std::string_view code) {
    return EndsWithWord(code, "loop");
}

// The bytes that end a test text's first word (a space follows it there) or, for a quote, run
// it on into what follows.
bool EndsFirstWord(char c) {
    return SpacedAfter(c) || c == '\'' || c == '"';
}

// The row of the LOOP at a line's end: no prefix, and the test text ends with the word, which
// EndsWithLoopWord tells of the code.
bool IsLoopWordRow(const IndentRule& rule) {
    return rule.begins.empty() && rule.ends == " loop " && rule.extra == Extra::LoopWord;
}

// The word the walk reads without a row of its own (Statements): an #ELSE divides the branches
// of its #IF.
constexpr std::string_view kElseWord = "#else";

// Whether code begins with the keyword w in any letter case.
bool BeginsFolded(std::string_view code, std::string_view w) {
    if (code.size() < w.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
        if (LowerAscii(code[k]) != w[k]) return false;
    return true;
}

// Whether the first word of the test text of code is w: code begins with w in any letter case,
// followed by its end, a blank or a byte the test text puts a space before.
bool FirstWordIs(std::string_view code, std::string_view w) {
    return BeginsFolded(code, w) && (code.size() == w.size() || SpacedAfter(code[w.size()]));
}

// The rows a statement can match by its first word: a prefix with a space in it matches only a
// test text whose first word is the prefix's, so one lookup of the word leaves those rows (and
// the rows without a prefix). A text that starts with the first byte of a prefix without a space
// (#ENDIF) is tried against the rows of that byte instead.
class WordIndex {
  public:
    // A first word and its rows; of those, the ones each byte after the word's space leaves.
    struct Slot {
        std::array<std::uint64_t, 2> word{};
        std::size_t size = 0;
        std::vector<Candidate> rows;
        std::vector<std::vector<Candidate>> lists;
        std::vector<std::vector<Candidate>> listsWithoutLoop; // lists[k] without the LOOP row
        std::array<std::uint8_t, 256> listOf{};

        // The rows a test text t that starts with the word can match: a prefix longer than the
        // word and its space must go on with the byte that follows them in t.
        // endsWithLoop: whether t ends with the word LOOP, which only the row without a prefix
        // reads (EndsWithLoopWord): when it does not, that row is left out.
        const std::vector<Candidate>& RowsFor(std::string_view t, bool endsWithLoop) const {
            const auto next = t.size() > size + 1 ? static_cast<unsigned char>(t[size + 1]) : 0;
            return endsWithLoop ? lists[listOf[next]] : listsWithoutLoop[listOf[next]];
        }
    };

    WordIndex() {
        std::vector<Candidate> any; // the rows without a prefix
        for (std::size_t r = 0; r < kRuleCount; ++r) {
            const std::string_view begins = kRules[r].begins;
            if (begins.empty()) continue;
            const std::size_t end = WordEnd(begins);
            if (end == 0 || end == begins.size() || begins[end] != ' ' || end > kLongest) {
                const auto first = static_cast<unsigned char>(begins[0]);
                needsFirstByte_[first] = true;
                // A prefix of one word alone (#ENDIF) is told apart on the code's own bytes.
                if (end == begins.size())
                    unspaced_.push_back(begins);
                else
                    alwaysFirstByte_[first] = true;
                continue;
            }
            Slot& slot = SlotOf(begins.substr(0, end));
            if (slot.size == 0) {
                slot.word = Pack(begins.substr(0, end));
                slot.size = end;
            }
            sizesByFirst_[static_cast<unsigned char>(begins[0])] |= 1u << end;
        }
        // Every word's rows in table order, the rows without a prefix among them.
        for (Slot& slot : slots_) {
            if (slot.size == 0) continue;
            for (const Candidate& c : Index().byFirst[slot.word[0] & 0xff]) {
                const std::string_view begins = kRules[c.rule].begins;
                if (begins.empty() || (WordEnd(begins) == slot.size &&
                                       Pack(begins.substr(0, slot.size)) == slot.word))
                    slot.rows.push_back(c);
            }
            NarrowAll(slot);
        }
    }

    // Whether the code of a line must be tried against the rows of its first byte rather than
    // those of its first word: it begins with a prefix of one word alone, which may go on into a
    // longer word (#ENDIF), or it is an #ELSE, which the walk reads without a row.
    bool NeedsFirstByte(std::string_view code) const {
        if (code.empty()) return false;
        const auto first = static_cast<unsigned char>(code[0]);
        if (alwaysFirstByte_[first] || (first == '#' && FirstWordIs(code, kElseWord))) return true;
        if (!needsFirstByte_[first]) return false;
        return std::any_of(unspaced_.begin(), unspaced_.end(),
                           [&](std::string_view prefix) { return BeginsFolded(code, prefix); });
    }

    // The slot of the first word of a trimmed text, or null when no prefix begins with it.
    // readable: how many bytes may be read from text.data() on (text.size() at least).
    const Slot* Find(std::string_view text, [[maybe_unused]] std::size_t readable) const {
        std::size_t end = 0;
        std::array<std::uint64_t, 2> word{};
#if defined(__SSE2__)
        if (readable >= kLongest) {
            if (!FirstWordAtOnce(text, word, end)) return nullptr;
            return Lookup(text, word, end);
        }
#endif
        while (end < text.size() && !EndsFirstWord(text[end])) {
            if (end == kLongest) return nullptr;
            word[end / 8] |= std::uint64_t(static_cast<unsigned char>(LowerAscii(text[end])))
                             << (8 * (end % 8));
            ++end;
        }
        return Lookup(text, word, end);
    }

  private:
    // The narrowed lists of slot. Every byte no longer prefix goes on with leaves the rows of
    // byte 0, list 0.
    static void NarrowAll(Slot& slot) {
        Narrow(slot, 0);
        std::array<bool, 256> done{};
        for (const Candidate& c : slot.rows) {
            const std::string_view begins = kRules[c.rule].begins;
            if (begins.size() <= slot.size + 1) continue;
            const auto next = static_cast<unsigned char>(begins[slot.size + 1]);
            if (!std::exchange(done[next], true)) Narrow(slot, next);
        }
    }

    // The rows of slot left when next follows its word's space (0: nothing follows it).
    static void Narrow(Slot& slot, unsigned char next) {
        std::vector<Candidate> rows;
        for (const Candidate& c : slot.rows) {
            const std::string_view begins = kRules[c.rule].begins;
            if (begins.size() <= slot.size + 1 ||
                (next != 0 && static_cast<unsigned char>(begins[slot.size + 1]) == next))
                rows.push_back(c);
        }
        std::size_t k = 0;
        while (k < slot.lists.size() && slot.lists[k] != rows) ++k;
        if (k == slot.lists.size()) {
            std::vector<Candidate> withoutLoop;
            for (const Candidate& c : rows)
                if (!IsLoopWordRow(kRules[c.rule])) withoutLoop.push_back(c);
            slot.lists.push_back(std::move(rows));
            slot.listsWithoutLoop.push_back(std::move(withoutLoop));
        }
        slot.listOf[next] = static_cast<std::uint8_t>(k);
    }

    // The slot of the first word of text, which is word and ends at end, or null.
    const Slot* Lookup(std::string_view text, const std::array<std::uint64_t, 2>& word,
                       std::size_t end) const {
        if (end == 0 || (end < text.size() && text[end] == '"')) return nullptr;
        // Most first words are told from every prefix's by their first byte and length alone.
        if (!(sizesByFirst_[word[0] & 0xff] & (1u << end))) return nullptr;
        for (std::size_t s = Hash(word);; s = (s + 1) % kSlots) {
            const Slot& slot = slots_[s];
            if (slot.size == 0) return nullptr;
            if (slot.size == end && slot.word == word) return &slot;
        }
    }

#if defined(__SSE2__)
    // The first word of text lower-cased into word and where it ends, from one load of sixteen
    // bytes; false when it is kLongest bytes or longer, which no prefix's first word is.
    static bool FirstWordAtOnce(std::string_view text, std::array<std::uint64_t, 2>& word,
                                std::size_t& end) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
        const auto eq = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(eq(' '), eq('\t')), _mm_or_si128(eq('('), eq('='))),
            _mm_or_si128(_mm_or_si128(eq(':'), eq('\'')), eq('"')));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (text.size() < kLongest) mask |= ~0u << text.size();
        if (mask == 0) return false;
        end = static_cast<std::size_t>(__builtin_ctz(mask));
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)),
                                            _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
        const __m128i lower = _mm_add_epi8(v, _mm_and_si128(upper, _mm_set1_epi8('a' - 'A')));
        const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m128i inWord = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(end)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(word.data()), _mm_and_si128(lower, inWord));
        return true;
    }
#endif

    static constexpr std::size_t kLongest = 16;
    static constexpr std::size_t kSlots = 128;

    static std::size_t WordEnd(std::string_view t) {
        std::size_t end = 0;
        while (end < t.size() && !EndsFirstWord(t[end])) ++end;
        return end;
    }
    static std::array<std::uint64_t, 2> Pack(std::string_view w) {
        std::array<std::uint64_t, 2> word{};
        for (std::size_t k = 0; k < w.size() && k < kLongest; ++k)
            word[k / 8] |= std::uint64_t(static_cast<unsigned char>(w[k])) << (8 * (k % 8));
        return word;
    }
    static std::size_t Hash(const std::array<std::uint64_t, 2>& word) {
        const std::uint64_t h =
            (word[0] ^ (word[1] * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull;
        return static_cast<std::size_t>(h >> 57); // 128 slots
    }
    Slot& SlotOf(std::string_view w) {
        const auto word = Pack(w);
        for (std::size_t s = Hash(word);; s = (s + 1) % kSlots)
            if (slots_[s].size == 0 || (slots_[s].size == w.size() && slots_[s].word == word))
                return slots_[s];
    }

    std::array<Slot, kSlots> slots_{};
    std::array<bool, 256> needsFirstByte_{};
    std::array<bool, 256> alwaysFirstByte_{};       // a prefix of the byte is no word or too long
    std::vector<std::string_view> unspaced_;        // the prefixes of one word alone
    std::array<std::uint32_t, 256> sizesByFirst_{}; // bit n: a prefix's first word of n bytes
                                                    // begins with the byte
};

const WordIndex& Words() {
    static const WordIndex index;
    return index;
}

constexpr IndentRule kContinuation{.before = 1, .after = -1};

// What the rules know of the line before is cleared for the next one.
void StartLine(FormatState& state) {
    state.rule = -1;
    state.lineRules.clear();
    state.mended = false;
}

// The rules on a test text; words as for Match. A line known to hold no colon holds no statement
// after its first. firstSpace: where the first space of t stands, when known.
std::size_t ApplyRules(FormatState& state, std::string_view t, const LineSpan& current,
                       const SourceLines& lines, const std::vector<Candidate>* words,
                       bool colon = true, std::size_t firstSpace = std::string_view::npos) {
    StartLine(state);
    if (state.continued) return Apply(state, kContinuation);
    // flush left, level and procedure mark untouched; a label ends with a colon
    if (colon && IsLabel(t)) return 0;
    const Placed first = Statements(state, {t, 0, nullptr, firstSpace}, current, lines, words);
    state.rule = first.row;
    std::size_t next = first.goesOn && colon ? NextStatement(t, 0) : std::string_view::npos;
    if (next == std::string_view::npos) return first.spaces;
    // The statements after a colon change the level; the line stands where its first put it.
    LastWords lastWords(t);
    const bool procStart = state.procStart;
    while (next != std::string_view::npos) {
        const bool goesOn = Statements(state, {t, next, &lastWords}, current, lines).goesOn;
        next = goesOn ? NextStatement(t, next) : std::string_view::npos;
    }
    state.procStart = procStart;
    return first.spaces;
}

} // namespace

std::size_t ApplyIndentRules(FormatState& state, std::string_view t, const LineSpan& current,
                             const SourceLines& lines) {
    return ApplyRules(state, t, current, lines, nullptr);
}

bool StartsProcedure(FormatState& state, std::string_view t, const LineSpan& current,
                     const SourceLines& lines) {
    // As ApplyRules decides: a continuation line is none, a label leaves the mark as it was, and
    // every way of placing a statement sets the mark to its row's; the first statement's stays.
    if (state.continued) return false;
    if (IsLabel(t)) return state.procStart;
    return RuleOf(Match(state, {t}, current, lines, nullptr)).proc;
}

std::size_t PlaceScannedLine(FormatState& state, const ScannedLine& line,
                             const SourceLines& lines) {
    const std::string_view code = CodeOf(line);
    // IsContinued of the line's test text, read off its code whether the text is built or not.
    state.textContinued = EndsWithMark(code);
    if (state.continued) {
        StartLine(state);
        return Apply(state, kContinuation);
    }
    // A line of one statement whose first word begins no rule's prefix is an ordinary one
    // unless it ends with the word LOOP, the one rule without a prefix: no rule reads its
    // test text, so none is built.
    const std::string_view bytes = lines.Bytes();
    const WordIndex::Slot* word = nullptr;
    const bool oneStatement = !line.colonInCode && !Words().NeedsFirstByte(code);
    if (oneStatement) {
        word = Words().Find(
            line.text, static_cast<std::size_t>(bytes.data() + bytes.size() - line.text.data()));
        if (!word && !EndsWithLoopWord(code)) {
            StartLine(state);
            state.procStart = false;
            return Spaces(state, state.level);
        }
    }
    const std::string_view t = state.testText.BuildCode(
        code, static_cast<std::size_t>(bytes.data() + bytes.size() - code.data()));
    return ApplyRules(state, t, line.span, lines,
                      word ? &word->RowsFor(t, EndsWithLoopWord(code)) : nullptr, line.colonInCode,
                      // The test text puts a space right after the first word.
                      word ? word->size : std::string_view::npos);
}

const BlockStep& BlockOfRule(int rule) {
    // Made once: the steps' names are what the structure report quotes.
    static const std::vector<BlockStep> steps = [] {
        std::vector<BlockStep> made(kRuleCount);
        for (std::size_t k = 0; k < kRuleCount; ++k) {
            const IndentRule& r = kRules[k];
            if (r.role == BlockRole::None) continue;
            // The keyword the rule looks for; the LOOP at the end of a line has no prefix.
            const std::string_view keyword = r.begins.empty() ? std::string_view("loop") : r.begins;
            std::string name;
            for (const char c : keyword)
                name.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
            while (!name.empty() && (name.back() == ' ' || name.back() == '=')) name.pop_back();
            made[k] = {r.kind, r.role, name};
        }
        return made;
    }();
    static const BlockStep none;
    if (rule < 0 || static_cast<std::size_t>(rule) >= kRuleCount) return none;
    return steps[static_cast<std::size_t>(rule)];
}
