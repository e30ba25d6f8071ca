// The language server in-process, after initialize, in one of two ways. An input that starts
// with 'C' or 'c' is a raw byte stream from a client, fed in pieces of drawn sizes. Any other
// input is a document and a session drawn from its bytes, last first: didOpen,
// didChange with whole texts and with ranges (inside the text, past it, and broken ones),
// formatting, rangeFormatting, documentSymbol, foldingRange and diagnostics, with every edit the
// server sends applied here as a client applies it.
//
// Properties: every message the server writes is a well-formed frame of JSON; every position it
// sends lies inside the document as the client holds it, on a character boundary; the edits of
// a formatting answer, applied here, give exactly the command line's bytes (FormatInput with the
// same options and lines); a broken position or range is an InvalidParams error, and a document
// whose change could not be applied is refused until the client sends it whole; shutdown is
// still answered.
#include "frontend/FormatInput.h"
#include "fuzz/FuzzCheck.h"
#include "lsp/Server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

using json = nlohmann::json;

// Bytes drawn from the end of the input, 0 once none is left.
class Draw {
  public:
    explicit Draw(std::string_view data) : data_(data) {}
    unsigned Byte() {
        if (data_.empty()) return 0;
        const auto b = static_cast<unsigned char>(data_.back());
        data_.remove_suffix(1);
        return b;
    }
    // A number below n (n > 0).
    std::size_t Below(std::size_t n) { return ((Byte() << 8) | Byte()) % n; }
    bool Empty() const { return data_.empty(); }

  private:
    std::string_view data_;
};

// --- The client's side of positions, written apart from the server's own. ---

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0; // before the break
};

// A line ends at CR LF, LF or a lone CR.
std::vector<Line> LinesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back({begin, i});
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    lines.push_back({begin, text.size()});
    return lines;
}

// The text is well-formed UTF-8 (it came through JSON): the length of the character at i, and
// its width in the position encoding.
std::size_t CharBytes(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}
std::size_t CharUnits(std::string_view text, std::size_t i, bool utf16) {
    return utf16 ? (CharBytes(text, i) == 4 ? 2 : 1) : CharBytes(text, i);
}

// The byte offset of a position the protocol's way: a character past the line is its end, a
// line past the text is the text's end, a position inside a character is that character's end
// (exact says whether it was on a boundary).
std::size_t OffsetOf(std::string_view text, std::size_t line, std::size_t character, bool utf16,
                     bool* exact = nullptr) {
    const auto lines = LinesOf(text);
    if (line >= lines.size()) return text.size();
    std::size_t at = lines[line].begin;
    std::size_t units = 0;
    while (at < lines[line].end && units < character) {
        units += CharUnits(text, at, utf16);
        at += CharBytes(text, at);
    }
    if (exact) *exact = units <= character;
    return at;
}

// A position the server sends: inside the text, on a character boundary.
std::size_t Inside(std::string_view text, const json& position, bool utf16, const char* what) {
    if (!position.is_object() || !position.contains("line") || !position.contains("character") ||
        !position["line"].is_number_unsigned() || !position["character"].is_number_unsigned())
        Require(std::string("not a position: ") + position.dump(), what);
    const auto line = position["line"].get<std::size_t>();
    const auto character = position["character"].get<std::size_t>();
    const auto lines = LinesOf(text);
    if (line >= lines.size()) Require("line past the text: " + position.dump(), what);
    std::size_t width = 0;
    for (std::size_t i = lines[line].begin; i < lines[line].end; i += CharBytes(text, i))
        width += CharUnits(text, i, utf16);
    if (character > width) Require("character past the line: " + position.dump(), what);
    bool exact = true;
    const std::size_t offset = OffsetOf(text, line, character, utf16, &exact);
    if (!exact) Require("inside a character: " + position.dump(), what);
    return offset;
}

std::pair<std::size_t, std::size_t> InsideRange(std::string_view text, const json& range,
                                                bool utf16, const char* what) {
    if (!range.is_object()) Require("not a range: " + range.dump(), what);
    const std::size_t begin = Inside(text, range.value("start", json()), utf16, what);
    const std::size_t end = Inside(text, range.value("end", json()), utf16, what);
    if (begin > end) Require("a range that starts after its end: " + range.dump(), what);
    return {begin, end};
}

// text as it reaches the server: JSON carries no bytes that are not UTF-8.
std::string Sendable(std::string_view text) {
    return json::parse(json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace))
        .get<std::string>();
}

// --- The session. ---

constexpr std::array<std::string_view, 32> kPieces = {
    "\r\n",       "\n",
    "\r",         " ",
    "\t",         "x = 1",
    "SUB A",      "END SUB",
    "FUNCTION F", "END FUNCTION",
    "IF a THEN",  "ELSE",
    "END IF",     "FOR i = 1 TO 2",
    "NEXT",       "DO",
    "LOOP",       "SELECT CASE a",
    "CASE 1",     "END SELECT",
    "CLASS C",    "METHOD M",
    "END METHOD", "END CLASS",
    "TYPE T",     "END TYPE",
    "#IF 1",      "#ENDIF",
    "' c",        " _",
    "\xC3\xBC",   "\xF0\x9F\x98\x80",
};

struct Document {
    std::string text;
    bool inStep = true;
};

class Session {
  public:
    Session()
        : server_(
              [] {
                  FrontEndOptions options;
                  options.projectSettings = false;
                  return options;
              }(),
              [this](std::string_view bytes) { Receive(bytes); },
              // The server's log is quiet unless LSP_FUZZ_LOG is set, to read a finding by.
              [](std::string_view line) {
                  if (std::getenv("LSP_FUZZ_LOG")) std::fwrite(line.data(), 1, line.size(), stderr);
              }) {}

    void Send(json message) {
        message["jsonrpc"] = "2.0";
        server_.Receive(Frame(message.dump()));
    }
    void Raw(std::string_view bytes) { server_.Receive(bytes); }
    void Notify(const std::string& method, json params) {
        Send({{"method", method}, {"params", std::move(params)}});
    }
    // The one answer to a request.
    json Request(const std::string& method, json params) {
        const int id = nextId_++;
        Send({{"id", id}, {"method", method}, {"params", std::move(params)}});
        return Answer(id, method);
    }
    json Answer(int id, const std::string& method) {
        json answer;
        for (auto it = received_.begin(); it != received_.end();) {
            if (it->contains("id") && (*it)["id"] == id) {
                if (!answer.is_null()) Require("two answers to " + method, "answer");
                answer = *it;
                it = received_.erase(it);
            } else {
                ++it;
            }
        }
        if (answer.is_null()) Require("no answer to " + method, "answer");
        if (answer.contains("result") == answer.contains("error"))
            Require("neither a result nor an error: " + answer.dump(), "answer");
        return answer;
    }
    std::vector<json> Take() { return std::exchange(received_, {}); }
    Server& server() { return server_; }

  private:
    void Receive(std::string_view bytes) {
        reader_.Feed(bytes);
        std::string problem;
        while (auto body = reader_.Next(problem)) {
            json message = json::parse(*body, nullptr, false);
            if (message.is_discarded()) Require("not JSON: " + *body, "server output");
            if (message.value("jsonrpc", "") != "2.0")
                Require("not JSON-RPC 2.0: " + *body, "server output");
            received_.push_back(std::move(message));
        }
        if (!problem.empty()) Require(problem, "server output");
    }

    FrameReader reader_;
    std::vector<json> received_;
    int nextId_ = 1;
    Server server_;
};

json Initialize(Session& session, Draw& draw, bool utf16, FormatOptions& options) {
    json init = {
        {"capabilities", {{"general", {{"positionEncodings", {utf16 ? "utf-16" : "utf-8"}}}}}}};
    const unsigned b = draw.Byte();
    if (b & 1) {
        options.IndentSize = static_cast<int>(draw.Below(9));
        options.maxB = static_cast<int>(draw.Below(4));
        options.procB = static_cast<int>(draw.Below(4));
        options.CommentPad = static_cast<int>(draw.Below(4));
        options.ManageBlankLines = (b & 2) != 0;
        options.StdComment = (b & 4) != 0;
        init["initializationOptions"] = {{"indentSize", options.IndentSize},
                                         {"maxBlankLines", options.maxB},
                                         {"procBlankLines", options.procB},
                                         {"commentPad", options.CommentPad},
                                         {"manageBlankLines", options.ManageBlankLines},
                                         {"standardizeComments", options.StdComment}};
    }
    const json answer = session.Request("initialize", init);
    if (!answer.contains("result")) Require("initialize failed: " + answer.dump(), "initialize");
    session.Notify("initialized", json::object());
    return answer;
}

// A position near the text: mostly inside, sometimes past a line or the text, sometimes huge.
json DrawPosition(Draw& draw, std::string_view text) {
    const auto lines = LinesOf(text);
    const unsigned how = draw.Byte() % 8;
    std::size_t line = draw.Below(lines.size() + (how == 1 ? 3 : 0));
    std::size_t character =
        draw.Below(lines[std::min(line, lines.size() - 1)].end -
                   lines[std::min(line, lines.size() - 1)].begin + 2 + (how == 2 ? 5 : 0));
    if (how == 3) line = (std::size_t{1} << 31) - 1;
    if (how == 4) character = std::size_t{1} << 40;
    return {{"line", line}, {"character", character}};
}

// A range that breaks the rules, and what breaks it.
json BrokenRange(Draw& draw, std::string_view text) {
    json range = {{"start", DrawPosition(draw, text)}, {"end", DrawPosition(draw, text)}};
    const char* part = (draw.Byte() & 1) ? "start" : "end";
    const char* field = (draw.Byte() & 1) ? "line" : "character";
    switch (draw.Byte() % 7) {
    case 0: range[part][field] = -1 - static_cast<int>(draw.Below(3)); break;
    case 1: range[part][field] = 1.5; break;
    case 2: range[part][field] = "1"; break;
    case 3: range[part].erase(field); break;
    case 4: range.erase(part); break;
    case 5: range[part][field] = nullptr; break;
    default:
        // Reversed: start one line after the end.
        range["start"] = {{"line", range["end"]["line"].get<std::size_t>() + 1}, {"character", 0}};
    }
    return range;
}

bool IsBroken(const json& range) {
    for (const char* part : {"start", "end"})
        for (const char* field : {"line", "character"})
            if (!range.contains(part) || !range[part].contains(field) ||
                !range[part][field].is_number_unsigned())
                return true;
    return std::tie(range["start"]["line"], range["start"]["character"]) >
           std::tie(range["end"]["line"], range["end"]["character"]);
}

// The byte offsets of a range as the client applies it.
std::pair<std::size_t, std::size_t> Bytes(std::string_view text, const json& range, bool utf16) {
    return {OffsetOf(text, range["start"]["line"], range["start"]["character"], utf16),
            OffsetOf(text, range["end"]["line"], range["end"]["character"], utf16)};
}

std::string DrawText(Draw& draw, std::string_view material) {
    std::string text;
    const std::size_t pieces = draw.Below(6);
    for (std::size_t i = 0; i < pieces; ++i) {
        const unsigned pick = draw.Byte();
        if (pick < 200) {
            text += kPieces[pick % kPieces.size()];
        } else if (!material.empty()) {
            const std::size_t from = draw.Below(material.size());
            text += material.substr(from, draw.Below(64));
        }
    }
    return Sendable(text);
}

// The text after a formatting answer's edits, checking each edit lies inside the text and the
// edits are in order and apart.
std::string Apply(const std::string& text, const json& edits, bool utf16) {
    if (!edits.is_array()) Require("edits are no array: " + edits.dump(), "formatting");
    std::string out;
    std::size_t done = 0;
    for (const json& edit : edits) {
        const auto [begin, end] = InsideRange(text, edit.value("range", json()), utf16, "edit");
        if (begin < done) Require("edits out of order or overlapping: " + edits.dump(), "edit");
        if (!edit.contains("newText") || !edit["newText"].is_string())
            Require("no newText: " + edit.dump(), "edit");
        out.append(text, done, begin - done);
        out += edit["newText"].get<std::string>();
        done = end;
    }
    out.append(text, done);
    return out;
}

void CheckSymbols(const std::string& text, const json& symbols, bool utf16) {
    if (!symbols.is_array()) Require("symbols are no array: " + symbols.dump(), "documentSymbol");
    for (const json& symbol : symbols) {
        const auto range = InsideRange(text, symbol.value("range", json()), utf16, "symbol");
        const auto selection =
            InsideRange(text, symbol.value("selectionRange", json()), utf16, "symbol");
        if (selection.first < range.first || selection.second > range.second)
            Require("selectionRange outside range: " + symbol.dump(), "documentSymbol");
        CheckSymbols(text, symbol.value("children", json::array()), utf16);
    }
}

void CheckFolding(const std::string& text, const json& ranges) {
    if (!ranges.is_array()) Require("folding is no array: " + ranges.dump(), "foldingRange");
    const std::size_t lines = LinesOf(text).size();
    for (const json& range : ranges) {
        const auto first = range.value("startLine", std::size_t{0});
        const auto last = range.value("endLine", std::size_t{0});
        if (first > last || last >= lines)
            Require("folding range outside the text: " + range.dump(), "foldingRange");
    }
}

int ErrorCode(const json& answer) {
    return answer.contains("error") ? answer["error"].value("code", 0) : 0;
}

// A request on a document: the answer, or the error that must come instead.
json Ask(Session& session, const std::string& method, const std::string& uri, const Document* doc,
         json params = json::object()) {
    params["textDocument"] = {{"uri", uri}};
    const json answer = session.Request(method, std::move(params));
    if (!doc && ErrorCode(answer) != -32602)
        Require("a document not open answered: " + answer.dump(), method);
    if (doc && !doc->inStep && ErrorCode(answer) != -32803)
        Require("a document out of step answered: " + answer.dump(), method);
    return answer;
}

void CheckFormatting(const json& answer, const Document& doc, const FormatOptions& options,
                     const std::optional<LineRange>& lines, bool utf16, const char* what) {
    std::string expected;
    try {
        expected = FormatInput(doc.text, options, lines);
    } catch (const std::length_error&) {
        if (!answer.contains("error")) Require("a refused format answered", what);
        return;
    }
    if (!answer.contains("result")) Require("formatting failed: " + answer.dump(), what);
    if (Apply(doc.text, answer["result"], utf16) != expected)
        Require("the edits do not give zorvane-format's bytes: " + answer.dump(), what);
}

// The engine's lines (it breaks them at LF only) of a range, as the client means it.
LineRange EngineLinesOf(const std::string& text, const json& range, bool utf16) {
    auto [begin, end] = Bytes(text, range, utf16);
    if (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    auto lineOf = [&](std::size_t offset) {
        return static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n')) + 1;
    };
    return {lineOf(begin), lineOf(end)};
}

void Structured(std::string_view data) {
    Draw draw(data);
    const bool utf16 = (draw.Byte() & 1) == 0;
    FormatOptions options;
    Session session;
    Initialize(session, draw, utf16, options);
    // The document is the input as it stands; the session is drawn from its end, the same bytes
    // seen another way, so that a fixture seeds both.
    const std::string material(data.substr(0, 4096));

    const std::array<std::string, 2> uris = {"file:///fuzz/a.bas", "file:///fuzz/b.bas"};
    std::map<std::string, Document> docs;
    auto open = [&](const std::string& uri, std::string text) {
        docs[uri] = {Sendable(text), true};
        session.Notify("textDocument/didOpen", {{"textDocument",
                                                 {{"uri", uri},
                                                  {"languageId", "powerbasic"},
                                                  {"version", 1},
                                                  {"text", docs[uri].text}}}});
    };
    // Lone CRs end lines for the protocol but not for the engine: the two must not be confused.
    std::string first = material;
    if (const std::size_t every = draw.Below(4)) {
        std::size_t n = 0;
        for (char& c : first)
            if (c == '\n' && ++n % every == 0) c = '\r';
    }
    open(uris[0], first);
    int version = 1;
    for (int step = 0; step < 48 && !draw.Empty(); ++step) {
        const std::string& uri = uris[draw.Byte() % 8 == 0 ? 1 : 0];
        const auto found = docs.find(uri);
        Document* doc = found == docs.end() ? nullptr : &found->second;
        const json document = {{"uri", uri}, {"version", ++version}};
        switch (draw.Byte() % 11) {
        case 0: open(uri, DrawText(draw, material)); break;
        case 1: { // incremental changes, each on the text the one before left
            if (!doc) break;
            json changes = json::array();
            std::string text = doc->text;
            bool broken = false;
            for (std::size_t n = 1 + draw.Below(3); n > 0; --n) {
                const bool breakIt = draw.Byte() % 16 == 0;
                const json range = breakIt ? BrokenRange(draw, text)
                                           : json{{"start", DrawPosition(draw, text)},
                                                  {"end", DrawPosition(draw, text)}};
                const std::string inserted = DrawText(draw, material);
                if (IsBroken(range)) {
                    broken = true;
                } else if (!broken) {
                    auto [begin, end] = Bytes(text, range, utf16);
                    if (begin > end) Require("client positions not monotonic", "didChange");
                    text.replace(begin, end - begin, inserted);
                }
                changes.push_back({{"range", range}, {"text", inserted}});
            }
            session.Notify("textDocument/didChange",
                           {{"textDocument", document}, {"contentChanges", changes}});
            doc->text = text;
            if (broken) doc->inStep = false;
            break;
        }
        case 2: { // the whole text
            if (!doc) break;
            doc->text = DrawText(draw, material);
            doc->inStep = true;
            session.Notify("textDocument/didChange", {{"textDocument", document},
                                                      {"contentChanges", {{{"text", doc->text}}}}});
            break;
        }
        case 3: {
            const json answer = Ask(session, "textDocument/formatting", uri, doc,
                                    {{"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
            if (!doc || !doc->inStep) break;
            CheckFormatting(answer, *doc, options, std::nullopt, utf16, "formatting");
            // The client takes the edits, as incremental changes from the last to the first.
            if (answer.contains("result") && (draw.Byte() & 1)) {
                json changes = json::array();
                for (const json& edit : answer["result"])
                    changes.insert(changes.begin(), json::object({{"range", edit["range"]},
                                                                  {"text", edit["newText"]}}));
                doc->text = Apply(doc->text, answer["result"], utf16);
                session.Notify("textDocument/didChange",
                               {{"textDocument", document}, {"contentChanges", changes}});
            }
            break;
        }
        case 4: {
            const std::string text = doc ? doc->text : "";
            const bool breakIt = draw.Byte() % 8 == 0;
            const json range = breakIt ? BrokenRange(draw, text)
                                       : json{{"start", DrawPosition(draw, text)},
                                              {"end", DrawPosition(draw, text)}};
            const json answer = Ask(session, "textDocument/rangeFormatting", uri, doc,
                                    {{"range", range}, {"options", {{"tabSize", 4}}}});
            if (!doc || !doc->inStep) break;
            if (IsBroken(range)) {
                if (ErrorCode(answer) != -32602)
                    Require("a broken range answered: " + range.dump() + " " + answer.dump(),
                            "rangeFormatting");
                break;
            }
            CheckFormatting(answer, *doc, options, EngineLinesOf(doc->text, range, utf16), utf16,
                            "rangeFormatting");
            break;
        }
        case 5: {
            const json answer = Ask(session, "textDocument/documentSymbol", uri, doc);
            if (doc && doc->inStep) CheckSymbols(doc->text, answer.at("result"), utf16);
            break;
        }
        case 6: {
            const json answer = Ask(session, "textDocument/foldingRange", uri, doc);
            if (doc && doc->inStep) CheckFolding(doc->text, answer.at("result"));
            break;
        }
        case 7: session.server().PublishPendingDiagnostics(); break;
        case 8:
            if (!doc) break;
            session.Notify("textDocument/didClose", {{"textDocument", {{"uri", uri}}}});
            docs.erase(uri);
            break;
        default: break;
        }
        // Whatever came unasked: diagnostics, on the text the client holds.
        for (const json& message : session.Take()) {
            if (message.value("method", "") != "textDocument/publishDiagnostics")
                Require("unasked: " + message.dump(), "server output");
            const json& params = message.at("params");
            const auto held = docs.find(params.at("uri").get<std::string>());
            if (held == docs.end() || !held->second.inStep) {
                if (!params.at("diagnostics").empty())
                    Require("diagnostics for a text not held: " + message.dump(), "diagnostics");
                continue;
            }
            for (const json& diagnostic : params.at("diagnostics"))
                InsideRange(held->second.text, diagnostic.value("range", json()), utf16,
                            "diagnostic");
        }
    }
    const json answer = session.Request("shutdown", json::object());
    if (!answer.contains("result")) Require("shutdown failed: " + answer.dump(), "shutdown");
    session.Notify("exit", json::object());
    if (session.server().ExitCode() != 0) Require("exit after shutdown is not 0", "exit");
}

void RawStream(std::string_view data) {
    Session session;
    Draw none({});
    FormatOptions options;
    Initialize(session, none, true, options);
    // Piece sizes from a small generator seeded by the input, so that the same input is cut the
    // same way each time.
    std::uint32_t state = static_cast<std::uint32_t>(data.size()) * 2654435761u + 1;
    for (std::size_t at = 0; at < data.size();) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::size_t piece = 1 + state % 64;
        session.Raw(data.substr(at, piece));
        at += piece;
        if (session.server().ExitCode()) return;
    }
    // End whatever header the stream left open, then fill the body it waits for, unless that
    // is more than a test should send: those bytes belong to that message.
    session.Raw("\r\n\r\n");
    const std::size_t awaited = session.server().AwaitedBytes();
    if (awaited > (1u << 20)) return;
    session.Raw(std::string(awaited, ' '));
    if (session.server().ExitCode()) return;
    session.Take();
    session.Send({{"id", "last"}, {"method", "shutdown"}});
    bool answered = false;
    for (const json& message : session.Take())
        answered = answered || (message.contains("id") && message["id"] == "last");
    if (!answered) Require("shutdown was not answered", "raw stream");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && (input[0] == 'C' || input[0] == 'c'))
        RawStream(input);
    else
        Structured(input);
    return 0;
}
