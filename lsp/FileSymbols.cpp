/*
 * Gathers the names one source text defines and the files it includes. ScanFile first records
 * where each engine line starts, because both later passes turn places within a line into file
 * offsets with that table. The outline's named blocks then become symbols and the procedure spans
 * are sorted; this has to precede the line pass, which asks ProcedureAt whether a line is at the
 * top level and which procedure a label belongs to. The line pass splits each line into statements
 * and picks a handler by the first token. Block names therefore stand before the names found line
 * by line, not in file order.
 */
#include "lsp/FileSymbols.h"

#include "format/Blocks.h"
#include "format/Outline.h"
#include "lsp/Mapper.h"
#include "lsp/NameTokens.h"

#include <algorithm>
#include <array>

namespace {

// The protocol's kinds of the names that are no block.
constexpr int kFunctionKind = 12;
constexpr int kVariableKind = 13;
constexpr int kConstantKind = 14;
constexpr int kKeyKind = 20; // a label: a place to jump to

// One line of the text being scanned. Offsets found in text become file offsets by adding start.
struct Line {
    std::string_view text;
    std::size_t start = 0; // in the file
    std::size_t index = 0; // engine line
};

// The tokens keep offsets counted from the start of the line, not of the statement, so they index
// the line's text directly. Statements drops pieces without tokens, which is why the handlers read
// tokens[0] unchecked.
struct Statement {
    std::size_t begin = 0; // bytes of the line
    std::size_t end = 0;
    std::vector<NameToken> tokens;
};

// Gives end when only blanks are left, so a caller must compare the result with end before reading
// a byte there.
std::size_t SkipBlanks(std::string_view text, std::size_t at, std::size_t end) {
    while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

// The statements of a line's code, split at colons outside strings.
std::vector<Statement> Statements(std::string_view line) {
    const std::size_t codeEnd = CodeEnd(line);
    const std::vector<NameToken> tokens = NameTokens(line);
    std::vector<Statement> statements;
    bool inString = false;
    std::size_t begin = 0;
    // The loop runs one step past the last code byte so that the final statement is closed without
    // a colon; the tests against codeEnd keep line[at] from being read there. With "a: b" the
    // colon at 1 closes bytes 0 to 1, and the end at 4 closes 2 to 4.
    for (std::size_t at = 0; at <= codeEnd; ++at) {
        // A doubled quote inside a string flips this twice and so leaves it unchanged.
        if (at < codeEnd && line[at] == '"') inString = !inString;
        if (at < codeEnd && (inString || line[at] != ':')) continue;
        Statement statement{begin, at, {}};
        for (const NameToken& token : tokens)
            if (token.begin >= begin && token.end <= at) statement.tokens.push_back(token);
        if (!statement.tokens.empty()) statements.push_back(std::move(statement));
        begin = at + 1;
    }
    return statements;
}

class Scanner {
  public:
    explicit Scanner(FileSymbols& out) : out_(out) {}

    void ScanLine(const Line& line, bool topLevel) {
        // Add, Include and the other handlers read the line through this pointer, so it is set
        // before Label runs. It points at the caller's Line, a temporary in ScanFile, and is good
        // only during this call.
        line_ = &line;
        if (Label(line)) return;
        for (const Statement& statement : Statements(line.text)) {
            const std::string first = NameKey(statement.tokens[0].Of(line.text));
            if (first == "#include")
                Include(statement);
            else if (first == "declare")
                Declare(statement);
            else if (first == "global" || (first == "dim" && topLevel))
                Variables(statement);
            else if (first[0] == '%' || first[0] == '$')
                Equate(statement);
        }
    }

  private:
    // Turns the token's place in the line into a place in the file: a token at 7 to 10 on a line
    // starting at 100 is stored as 107 to 110.
    void Add(const NameToken& token, int kind, bool declare = false) {
        const std::string_view name = token.Of(line_->text);
        FileSymbol symbol;
        symbol.name = std::string(name);
        symbol.key = NameKey(name);
        symbol.kind = kind;
        symbol.declare = declare;
        symbol.line = line_->index;
        symbol.begin = line_->start + token.begin;
        symbol.end = line_->start + token.end;
        out_.symbols.push_back(std::move(symbol));
    }

    // "Name:" opening the line, before any other statement.
    bool Label(const Line& line) {
        const std::vector<NameToken> tokens = NameTokens(line.text);
        if (tokens.empty()) return false;
        const NameToken& token = tokens[0];
        const std::string_view text = line.text;
        // The name must be the first thing on the line and the colon must touch it: "Again:"
        // passes, "Again :" does not. The size test comes first because text[token.end] is read
        // next.
        if (SkipBlanks(text, 0, text.size()) != token.begin || token.end >= text.size() ||
            text[token.end] != ':' || !IsNameByte(text[token.end - 1]) ||
            !IsNameByte(text[token.begin]))
            return false;
        // These words before a colon are statements followed by a separator. Returning false lets
        // ScanLine split the line as usual.
        static constexpr std::array<std::string_view, 3> kNotLabels = {"else", "then", "end"};
        const std::string key = NameKey(token.Of(text));
        if (std::find(kNotLabels.begin(), kNotLabels.end(), key) != kNotLabels.end()) return false;
        Add(token, kKeyKind);
        // back() is the symbol Add has just appended, so nothing else may be appended in between.
        out_.symbols.back().label = true;
        if (const FileSymbols::Span* procedure = out_.ProcedureAt(line.index)) {
            out_.symbols.back().scopeFirst = procedure->first;
            out_.symbols.back().scopeLast = procedure->last;
        }
        return true;
    }

    // Walks the argument from left to right, collecting literals and $equates joined by + or &,
    // and stops at anything else while keeping the parts already found. For #INCLUDE ONCE $DIR +
    // "a.inc" the parts are the equate $DIR and the literal a.inc.
    void Include(const Statement& statement) {
        const std::string_view text = line_->text;
        std::size_t at = statement.tokens[0].end;
        if (statement.tokens.size() > 1 && NameKey(statement.tokens[1].Of(text)) == "once")
            at = statement.tokens[1].end;
        FileInclude include;
        include.line = line_->index;
        std::size_t first = std::string_view::npos;
        std::size_t last = 0;
        for (;;) {
            at = SkipBlanks(text, at, statement.end);
            if (at >= statement.end) break;
            if (text[at] == '+' || text[at] == '&') {
                ++at;
                continue;
            }
            if (first == std::string_view::npos) first = at;
            if (text[at] == '"') {
                std::size_t close = text.find('"', at + 1);
                // A literal without a closing quote inside the statement runs to the statement's
                // end; the clamp below keeps the next position from passing that end.
                if (close == std::string_view::npos || close > statement.end) close = statement.end;
                include.parts.push_back({std::string(text.substr(at + 1, close - at - 1)), false});
                at = last = std::min(close + 1, statement.end);
                continue;
            }
            const auto token = std::find_if(statement.tokens.begin(), statement.tokens.end(),
                                            [&](const NameToken& t) { return t.begin == at; });
            if (token == statement.tokens.end() || text[at] != '$') break;
            include.parts.push_back({std::string(token->Of(text)), true});
            at = last = token->end;
        }
        if (include.parts.empty()) return;
        // A single literal links from the text inside its quotes.
        const bool literal = include.parts.size() == 1 && !include.parts[0].equate;
        // For #INCLUDE "a.inc" at the start of a file, first is 9 and last is 16, so the range
        // becomes 10 to 15, just the file name. With several parts the range covers the whole
        // expression, quotes included.
        include.begin = line_->start + first + (literal ? 1 : 0);
        include.end = line_->start + last;
        // An unclosed literal has no last quote to take off, and the test against first keeps a
        // lone opening quote from being taken for a closing one.
        if (literal && text[last - 1] == '"' && last - 1 > first) --include.end;
        out_.includes.push_back(std::move(include));
    }

    void Declare(const Statement& statement) {
        const std::string_view text = line_->text;
        const std::size_t from = statement.tokens[0].end;
        // HeaderName sees only the text after DECLARE, so its offsets count from there and from is
        // added back below. An empty range means that no name was found.
        const auto [begin, end] = HeaderName(text.substr(from, statement.end - from));
        if (begin == end) return;
        Add({from + begin, from + end}, kFunctionKind, true);
    }

    // GLOBAL a, b() AS LONG: the first name of each item at the outer level of parentheses.
    void Variables(const Statement& statement) {
        const std::string_view text = line_->text;
        int depth = 0;
        // Set while an item's name is still to come. In GLOBAL a, b(1, n) AS LONG it is cleared by
        // a, set by the first comma and cleared by b; the comma in the parentheses does not set
        // it, so n, AS and LONG are passed over.
        bool wantName = true;
        // Token 0 is the keyword itself. This index only moves forward along with at, which relies
        // on the tokens being in order of position.
        std::size_t next = 1;
        for (std::size_t at = statement.tokens[0].end; at < statement.end; ++at) {
            const char c = text[at];
            if (c == '"') {
                const std::size_t close = text.find('"', at + 1);
                // Jumps to the closing quote, and the loop's own step then passes it; without one
                // the walk ends. Commas and parentheses inside a string are thus not counted.
                at = close == std::string_view::npos ? statement.end : close;
                continue;
            }
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) wantName = true;
            while (next < statement.tokens.size() && statement.tokens[next].begin < at) ++next;
            if (next < statement.tokens.size() && statement.tokens[next].begin == at) {
                if (wantName && depth == 0) Add(statement.tokens[next], kVariableKind);
                wantName = false;
            }
        }
    }

    // %NAME = value, $NAME = "text".
    void Equate(const Statement& statement) {
        const std::string_view text = line_->text;
        const NameToken& name = statement.tokens[0];
        const std::size_t at = SkipBlanks(text, name.end, statement.end);
        // Without an equals sign the name is only used here, not defined.
        if (at >= statement.end || text[at] != '=') return;
        Add(name, kConstantKind);
        if (text[name.begin] != '$') return;
        const std::size_t open = SkipBlanks(text, at + 1, statement.end);
        if (open >= statement.end || text[open] != '"') return;
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos || close >= statement.end) return;
        // The value is kept only when one literal is all of it: $A = "x" + $B is listed as a
        // constant but gives no string equate.
        if (SkipBlanks(text, close + 1, statement.end) != statement.end) return;
        out_.stringEquates.push_back(
            {NameKey(name.Of(text)), std::string(text.substr(open + 1, close - open - 1))});
    }

    FileSymbols& out_;
    const Line* line_ = nullptr;
};

// The named blocks of the outline as symbols, and the procedures' spans.
void AddBlocks(const Outline& outline, FileSymbols& out) {
    const auto& blocks = outline.blocks;
    for (const OutlineBlock& block : blocks) {
        // Recorded before the name is checked, so a procedure that gets no symbol still counts for
        // the scope of labels and DIM lines.
        if (IsProcedure(block.kind)) out.procedures.push_back({block.first, block.last});
        const int kind = static_cast<int>(TraitsOf(block.kind).symbol);
        if (kind == 0 || block.name.empty()) continue;
        FileSymbol symbol;
        symbol.name = block.name;
        symbol.key = NameKey(block.name);
        symbol.kind = kind;
        symbol.line = block.first;
        // A first line past the table is clamped to its last entry, so the table must be filled,
        // with at least one line, before this runs.
        const std::size_t start = out.lineStarts[std::min(block.first, out.lineStarts.size() - 1)];
        symbol.begin = start + block.nameBegin;
        symbol.end = start + block.nameEnd;
        if (block.parent != OutlineBlock::kNoParent) {
            const OutlineBlock& parent = blocks[block.parent];
            symbol.container = parent.name;
            // A method or property of an interface that only declares them.
            symbol.declare = parent.kind == BlockKind::Interface && block.first == block.last &&
                             (block.kind == BlockKind::Method || block.kind == BlockKind::Property);
        }
        out.symbols.push_back(std::move(symbol));
    }
}

} // namespace

const FileSymbols::Span* FileSymbols::ProcedureAt(std::size_t line) const {
    // The last procedure that opens at or before line and has not ended before it.
    auto after = std::upper_bound(procedures.begin(), procedures.end(), line,
                                  [](std::size_t at, const Span& span) { return at < span.first; });
    while (after != procedures.begin()) {
        --after;
        if (after->last >= line) return &*after;
        if (after->first < line) break;
    }
    return nullptr;
}

std::size_t FileSymbols::LineOf(std::size_t offset) const {
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    return after == lineStarts.begin() ? 0
                                       : static_cast<std::size_t>(after - lineStarts.begin()) - 1;
}

// The text must be the one that was scanned, since the stored offsets index it, and the result is
// a view into it. A line past the table gives an empty view.
std::string_view FileSymbols::LineText(std::string_view text, std::size_t line) const {
    if (line >= lineStarts.size()) return {};
    const std::size_t start = lineStarts[line];
    std::size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : text.size();
    // The line feed goes first, as a carriage return before it only then becomes the last byte.
    if (end > start && text[end - 1] == '\n') --end;
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

FileSymbols ScanFile(std::string_view text) {
    FileSymbols out;
    const Mapper lines(text, PositionEncoding::Utf8);
    const std::size_t count = lines.EngineLineCount();
    out.lineStarts.reserve(count);
    for (std::size_t line = 0; line < count; ++line)
        out.lineStarts.push_back(lines.EngineOffset(line, 0));
    AddBlocks(BuildOutline(text), out);
    // ProcedureAt searches by halves and would miss spans in any other order.
    std::sort(
        out.procedures.begin(), out.procedures.end(),
        [](const FileSymbols::Span& a, const FileSymbols::Span& b) { return a.first < b.first; });
    Scanner scanner(out);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t start = out.lineStarts[index];
        const std::string_view line = text.substr(start, lines.EngineLineEnd(index) - start);
        // A line that mentions none of the words looked for is passed over unread.
        if (line.find_first_of("#%$:dDgG") == std::string_view::npos) continue;
        // Whatever ScanLine handles must contain a byte the filter above looks for: d or g stands
        // for DECLARE, DIM and GLOBAL, the colon for labels. A new keyword needs its letter there
        // in both cases.
        scanner.ScanLine({line, start, index}, out.ProcedureAt(index) == nullptr);
    }
    return out;
}
