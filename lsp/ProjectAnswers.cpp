/*
 * Answers questions about names and includes across the files of a project, as JSON values in the
 * protocol's shapes. For a caret, the position becomes a byte offset, the offset a name's key, and
 * the key is compared with the symbols of the document's include graph. The first file of a graph
 * is taken as the document asked about. Offsets are turned back into protocol positions through
 * one Places per answer.
 */
#include "lsp/ProjectAnswers.h"

#include "bytes/Ascii.h"
#include "lsp/Mapper.h"
#include "lsp/NameTokens.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

using json = nlohmann::json;
using FilePtr = std::shared_ptr<const IndexedFile>;

// Positions in the files of one answer, each file's lines indexed once.
class Places {
  public:
    explicit Places(PositionEncoding encoding) : encoding_(encoding) {}

    json Range(const IndexedFile& file, std::size_t begin, std::size_t end) {
        const Mapper& lines = Of(file);
        const Position a = lines.PositionOf(begin);
        const Position b = lines.PositionOf(end);
        // Each inner list is a pair beginning with a string, which nlohmann::json reads as an
        // object rather than an array.
        return {{"start", {{"line", a.line}, {"character", a.character}}},
                {"end", {{"line", b.line}, {"character", b.character}}}};
    }
    json Location(const IndexedFile& file, std::size_t begin, std::size_t end) {
        return {{"uri", file.uri}, {"range", Range(file, begin, end)}};
    }
    const Mapper& Of(const IndexedFile& file) {
        // Keyed by the file's address, so a file must stay alive as long as the Places does.
        // References handed out stay good while other files are added, as each Mapper has its own
        // allocation.
        auto& mapper = mappers_[&file];
        if (!mapper) mapper = std::make_unique<Mapper>(file.text, encoding_);
        return *mapper;
    }

  private:
    PositionEncoding encoding_;
    std::map<const IndexedFile*, std::unique_ptr<Mapper>> mappers_;
};

// The name the caret stands on or right after.
struct Caret {
    std::string key;
    std::size_t line = 0;  // engine line
    std::size_t begin = 0; // the name's bytes in the text
    std::size_t end = 0;
};

std::optional<Caret> NameAt(const IndexedFile& file, const Position& position,
                            PositionEncoding encoding) {
    const Mapper lines(file.text, encoding);
    const std::size_t offset = lines.OffsetOf(position);
    const std::size_t line = file.symbols.LineOf(offset);
    if (line >= file.symbols.lineStarts.size()) return std::nullopt;
    const std::size_t start = file.symbols.lineStarts[line];
    const std::string_view text = file.symbols.LineText(file.text, line);
    // A column in bytes, as the tokens count, not in the client's encoding.
    const std::size_t column = offset - start;
    std::optional<Caret> caret;
    for (const NameToken& token : NameTokens(text)) {
        if (token.begin > column || token.end < column) continue;
        caret = Caret{NameKey(token.Of(text)), line, start + token.begin, start + token.end};
        // A token that ends right at the column is kept only until a better one comes. With tokens
        // at 0 to 3 and 3 to 6 and the caret at 3, the first is noted, then the second replaces it
        // and ends the search.
        if (token.end > column) break;
    }
    return caret;
}

// Owns nothing: the file must be kept alive elsewhere, and its symbols left unmoved, while a Found
// is in use.
struct Found {
    const IndexedFile* file;
    const FileSymbol* symbol;
};

// The labels of the caret's procedure, or else the names of the graph (of every open
// document's graph when the caret's own has none), implementations first.
std::vector<Found> Definitions(ProjectIndex& index, const std::string& uri, const Caret& caret) {
    const IncludeGraph& graph = index.Graph(uri);
    const IndexedFile& root = *graph.files.front();
    std::vector<Found> found;
    if (const FileSymbols::Span* procedure = root.symbols.ProcedureAt(caret.line))
        for (const FileSymbol& symbol : root.symbols.symbols)
            if (symbol.label && symbol.key == caret.key && symbol.scopeFirst == procedure->first)
                found.push_back({&root, &symbol});
    // A label hides every other symbol of its name. References relies on this when it looks at the
    // first definition alone to learn whether the name is a label.
    if (!found.empty()) return found;
    auto search = [&](const std::vector<FilePtr>& files) {
        for (const FilePtr& file : files)
            for (const FileSymbol& symbol : file->symbols.symbols)
                if (!symbol.label && symbol.key == caret.key)
                    found.push_back({file.get(), &symbol});
    };
    search(graph.files);
    if (found.empty()) search(index.AllFiles());
    // Stable, so that each group keeps the order of the files. The front is then an implementation
    // whenever there is one, and Hover shows its header.
    std::stable_partition(found.begin(), found.end(),
                          [](const Found& f) { return !f.symbol->declare; });
    return found;
}

std::optional<Caret> CaretOf(ProjectIndex& index, const std::string& uri, const Position& position,
                             PositionEncoding encoding) {
    return NameAt(*index.Graph(uri).files.front(), position, encoding);
}

// The header's code with its continuation lines joined.
std::string HeaderText(const IndexedFile& file, std::size_t line) {
    std::string header;
    for (std::size_t at = line; at < file.symbols.lineStarts.size() && at < line + 50; ++at) {
        std::string_view code = file.symbols.LineText(file.text, at);
        // The comment goes first, so that an underscore at its end does not pass for a
        // continuation.
        code = code.substr(0, CodeEnd(code));
        const std::size_t first = code.find_first_not_of(" \t");
        const std::size_t last = code.find_last_not_of(" \t");
        if (first == std::string_view::npos) break;
        code = code.substr(first, last - first + 1);
        // The underscore needs a blank before it, or a name ending in one would join the next
        // line. "FUNCTION A( _" followed by "BYVAL x AS LONG)" gives "FUNCTION A( BYVAL x AS
        // LONG)".
        const bool continued = code.size() >= 2 && code.back() == '_' &&
                               (code[code.size() - 2] == ' ' || code[code.size() - 2] == '\t');
        if (continued) code.remove_suffix(1);
        while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
        if (!header.empty()) header += ' ';
        header += code;
        if (!continued) break;
    }
    return header;
}

// The comment lines directly above a line, their apostrophe or REM taken off.
std::vector<std::string> CommentAbove(const IndexedFile& file, std::size_t line) {
    std::vector<std::string> comments;
    while (line > 0) {
        std::string_view text = file.symbols.LineText(file.text, --line);
        const std::size_t first = text.find_first_not_of(" \t");
        // A line is all comment only if its code ends where its first non-blank character stands.
        // A blank line, or code with a comment after it, ends the block.
        if (first == std::string_view::npos || CodeEnd(text) != first) break;
        text.remove_prefix(first);
        text.remove_prefix(text.starts_with('\'') ? 1 : 3);
        // One space only, so that deeper indentation inside the comment is kept.
        if (text.starts_with(' ')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        comments.emplace_back(text);
    }
    std::reverse(comments.begin(), comments.end());
    return comments;
}

json Severity(const ResolvedInclude& include) {
    // In the protocol 1 is an error and 2 a warning: an include that leads to no file is an error,
    // any other problem a warning.
    return include.missing || include.path.empty() ? 1 : 2;
}

std::string LowerAsciiText(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

} // namespace

json Definition(ProjectIndex& index, const std::string& uri, const Position& position,
                PositionEncoding encoding) {
    const auto caret = CaretOf(index, uri, position, encoding);
    // Null means no name at the caret; a name without a known definition gives an empty array
    // instead.
    if (!caret) return nullptr;
    Places places(encoding);
    json locations = json::array();
    for (const Found& found : Definitions(index, uri, *caret))
        locations.push_back(places.Location(*found.file, found.symbol->begin, found.symbol->end));
    return locations;
}

json References(ProjectIndex& index, const std::string& uri, const Position& position,
                bool includeDeclaration, PositionEncoding encoding) {
    const auto caret = CaretOf(index, uri, position, encoding);
    if (!caret) return nullptr;
    const std::vector<Found> definitions = Definitions(index, uri, *caret);
    const bool label = !definitions.empty() && definitions.front().symbol->label;
    // A label means nothing outside its procedure, so only the document itself is searched for it.
    std::vector<FilePtr> files =
        label ? std::vector<FilePtr>{index.Graph(uri).files.front()} : index.AllFiles();
    Places places(encoding);
    json locations = json::array();
    for (const FilePtr& file : files) {
        std::size_t from = 0;
        std::size_t scanned = static_cast<std::size_t>(-1);
        std::vector<NameToken> tokens;
        // A plain search of the lowered text finds the candidates, so that only lines with a hit
        // are split into tokens. It needs every byte of lower to stand at the same offset as in
        // text, since at is used for both.
        for (std::size_t at; (at = file->lower.find(caret->key, from)) != std::string::npos;) {
            // Moved on before any of the checks below, as each continue would otherwise find the
            // same hit again.
            from = at + 1;
            const std::size_t line = file->symbols.LineOf(at);
            if (label && (line < definitions.front().symbol->scopeFirst ||
                          line > definitions.front().symbol->scopeLast))
                continue;
            const std::size_t start = file->symbols.lineStarts[line];
            const std::string_view text = file->symbols.LineText(file->text, line);
            // Hits come in rising order, so those on one line follow each other and share its
            // tokens.
            if (line != scanned) {
                tokens = NameTokens(text);
                scanned = line;
            }
            // The hit must be a whole name. For the key "count", the hit inside "recount" starts
            // no token and is dropped here; "counter" does start one and is left to the comparison
            // of keys.
            const auto token = std::find_if(tokens.begin(), tokens.end(), [&](const NameToken& t) {
                return start + t.begin == at;
            });
            if (token == tokens.end() || NameKey(token->Of(text)) != caret->key) continue;
            const std::size_t end = start + token->end;
            // Compared by file and offset against all that Definitions found, so a DECLARE is left
            // out along with the implementation.
            const bool declaration =
                std::any_of(definitions.begin(), definitions.end(), [&](const Found& f) {
                    return f.file == file.get() && f.symbol->begin == at;
                });
            if (declaration && !includeDeclaration) continue;
            locations.push_back(places.Location(*file, at, end));
        }
    }
    return locations;
}

json Hover(ProjectIndex& index, const std::string& uri, const Position& position,
           PositionEncoding encoding) {
    const auto caret = CaretOf(index, uri, position, encoding);
    if (!caret) return nullptr;
    const std::vector<Found> definitions = Definitions(index, uri, *caret);
    if (definitions.empty()) return nullptr;
    const Found& shown = definitions.front();
    std::string markdown =
        "```powerbasic\n" + HeaderText(*shown.file, shown.symbol->line) + "\n```";
    // The comment may stand above the DECLARE rather than the implementation.
    for (const Found& found : definitions) {
        const std::vector<std::string> comments = CommentAbove(*found.file, found.symbol->line);
        if (comments.empty()) continue;
        markdown += "\n\n";
        // Two spaces before a newline make a hard break in Markdown; without them the comment's
        // lines would run together.
        for (std::size_t i = 0; i < comments.size(); ++i)
            markdown += (i ? "  \n" : "") + comments[i];
        break;
    }
    Places places(encoding);
    return {{"contents", {{"kind", "markdown"}, {"value", markdown}}},
            {"range", places.Range(*index.Graph(uri).files.front(), caret->begin, caret->end)}};
}

json WorkspaceSymbols(ProjectIndex& index, const std::string& query, PositionEncoding encoding) {
    const std::string lowerQuery = LowerAsciiText(query);
    Places places(encoding);
    json symbols = json::array();
    for (const FilePtr& file : index.AllFiles())
        for (const FileSymbol& symbol : file->symbols.symbols) {
            // Matches anywhere in the name and in either case: "buf" finds "ReadBuffer". An empty
            // query matches every name, so it lists all symbols but the labels.
            if (symbol.label || LowerAsciiText(symbol.name).find(lowerQuery) == std::string::npos)
                continue;
            json entry = {{"name", symbol.name},
                          {"kind", symbol.kind},
                          {"location", places.Location(*file, symbol.begin, symbol.end)}};
            if (!symbol.container.empty()) entry["containerName"] = symbol.container;
            symbols.push_back(std::move(entry));
        }
    return symbols;
}

json DocumentLinks(ProjectIndex& index, const std::string& uri, PositionEncoding encoding) {
    const IncludeGraph& graph = index.Graph(uri);
    Places places(encoding);
    json links = json::array();
    for (const ResolvedInclude& include : graph.includes) {
        // With no path there is nothing to link to; IncludeDiagnostics reports such an include if
        // it carries a problem.
        if (include.path.empty()) continue;
        // The span is read against the document's own text, so graph.includes must hold the
        // document's includes and not those of the files it includes.
        links.push_back({{"range", places.Range(*graph.files.front(), include.include->begin,
                                                include.include->end)},
                         {"target", index.UriOf(include.path)}});
    }
    return links;
}

json IncludeDiagnostics(ProjectIndex& index, const std::string& uri, PositionEncoding encoding) {
    const IncludeGraph& graph = index.Graph(uri);
    Places places(encoding);
    json diagnostics = json::array();
    for (const ResolvedInclude& include : graph.includes) {
        // An empty problem text marks an include with nothing to report. One that has both a path
        // and a problem gets a link and a diagnostic.
        if (include.problem.empty()) continue;
        diagnostics.push_back({{"range", places.Range(*graph.files.front(), include.include->begin,
                                                      include.include->end)},
                               {"severity", Severity(include)},
                               {"source", "zorvane-format"},
                               {"message", include.problem}});
    }
    return diagnostics;
}
