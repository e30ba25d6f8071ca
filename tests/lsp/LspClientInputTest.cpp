// zorvane-format --lsp over pipes, fed what a careless or hostile client sends: positions and
// ranges out of bounds or malformed, headers and lengths the framing must survive, and file:
// URIs in all the forms RFC 8089 allows.
#include "LspClient.h"
#include "cli/RunTool.h"
#include "frontend/FormatInput.h"
#include "frontend/ProjectSettings.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr const char* kUri = "file:///nowhere/doc.bas";
const std::string kText = "IF a THEN\nb\nc\nEND IF\n";

std::string Message(json message) {
    message["jsonrpc"] = "2.0";
    return Frame(message.dump());
}

std::string Initialize() {
    return Message({{"id", 0},
                    {"method", "initialize"},
                    {"params", {{"capabilities", json::object()}}}}) +
           Message({{"method", "initialized"}, {"params", json::object()}});
}

std::string Open(const std::string& uri, const std::string& text) {
    return Message(
        {{"method", "textDocument/didOpen"},
         {"params",
          {{"textDocument",
            {{"uri", uri}, {"languageId", "powerbasic"}, {"version", 1}, {"text", text}}}}}});
}

std::string Request(int id, const std::string& method, json params) {
    return Message({{"id", id}, {"method", method}, {"params", std::move(params)}});
}

std::string Formatting(int id, const std::string& uri = kUri) {
    return Request(id, "textDocument/formatting", {{"textDocument", {{"uri", uri}}}});
}

std::string ShutdownExit(int id) {
    return Message({{"id", id}, {"method", "shutdown"}}) + Message({{"method", "exit"}});
}

// The answers of a session by id (null for those without one), in the order they came; the
// session must end with exit status 0.
std::multimap<std::string, json>
Answers(const std::string& input, const std::vector<std::string>& args = {"--lsp", "--no-config"}) {
    const ToolRun run = RunTool(args, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    FrameReader reader;
    reader.Feed(run.out);
    std::string problem;
    std::multimap<std::string, json> answers;
    while (auto body = reader.Next(problem)) {
        const json message = json::parse(*body);
        if (message.contains("id")) answers.emplace(message["id"].dump(), message);
    }
    EXPECT_EQ(problem, "");
    return answers;
}

json Answer(const std::multimap<std::string, json>& answers, int id) {
    const auto found = answers.find(std::to_string(id));
    if (found == answers.end()) return json::object();
    return found->second;
}

int ErrorCode(const json& answer) {
    return answer.contains("error") ? answer["error"].value("code", 0) : 0;
}

json At(json line, json character) {
    return {{"line", std::move(line)}, {"character", std::move(character)}};
}

TEST(LspClientInput, EveryPositionOfARangeIsCheckedOrClamped) {
    const json big = std::size_t{1} << 31;
    const json huge = std::numeric_limits<std::uint64_t>::max();
    const struct {
        json range;
        LineRange lines; // when the request is answered
        int error;       // or its error code
    } cases[] = {
        // The first one read past a vector; the second answered an allocation failure.
        {{{"start", At(0, 0)}, {"end", At(-1, 1)}}, {}, -32602},
        {{{"start", At(5, 0)}, {"end", At(-1, 1)}}, {}, -32602},
        {{{"start", At(0, -1)}, {"end", At(1, 0)}}, {}, -32602},
        {{{"start", At(0, 0)}, {"end", At(1.5, 0)}}, {}, -32602},
        {{{"start", At(0, 0)}, {"end", At(1e30, 0)}}, {}, -32602},
        {{{"start", At("1", 0)}, {"end", At(2, 0)}}, {}, -32602},
        {{{"start", At(0, nullptr)}, {"end", At(2, 0)}}, {}, -32602},
        {{{"start", {{"line", 0}}}, {"end", At(2, 0)}}, {}, -32602},
        {{{"start", At(0, 0)}}, {}, -32602},
        {nullptr, {}, -32602},
        {{{"start", At(2, 0)}, {"end", At(1, 0)}}, {}, -32602}, // reversed
        {{{"start", At(1, 3)}, {"end", At(1, 1)}}, {}, -32602}, // reversed on one line
        // A character past its line is the line's end, a line past the text the text's end.
        {{{"start", At(1, 0)}, {"end", At(1, 99)}}, {2, 2}, 0},
        {{{"start", At(1, 7)}, {"end", At(2, big)}}, {2, 3}, 0},
        {{{"start", At(1, 0)}, {"end", At(99, 0)}}, {2, 4}, 0},
        {{{"start", At(1, huge)}, {"end", At(huge, huge)}}, {2, 4}, 0},
        {{{"start", At(big, 0)}, {"end", At(big, 5)}}, {5, 5}, 0},
    };
    std::string input = Initialize() + Open(kUri, kText);
    int id = 1;
    for (const auto& c : cases)
        input += Request(id++, "textDocument/rangeFormatting",
                         {{"textDocument", {{"uri", kUri}}}, {"range", c.range}});
    // The document is still whole, and the session goes on to its end.
    input += Formatting(id) + ShutdownExit(id + 1);
    const auto answers = Answers(input);
    id = 1;
    for (const auto& c : cases) {
        const json answer = Answer(answers, id++);
        if (c.error) {
            EXPECT_EQ(ErrorCode(answer), c.error) << c.range.dump() << answer.dump();
            continue;
        }
        ASSERT_TRUE(answer.contains("result")) << c.range.dump() << answer.dump();
        EXPECT_EQ(ApplyEdits(kText, answer["result"], PositionEncoding::Utf16),
                  FormatInput(kText, FormatOptions{}, c.lines))
            << c.range.dump();
    }
    EXPECT_EQ(ApplyEdits(kText, Answer(answers, id)["result"], PositionEncoding::Utf16),
              FormatInput(kText, FormatOptions{}, std::nullopt));
    EXPECT_EQ(Answer(answers, id + 1)["result"], nullptr);
}

TEST(LspClientInput, ALoneCrEndsALineForTheClientNotForTheEngine) {
    // The client's line 2 is "b", on the engine's line 1 (its line 0 holds the lone CR).
    const std::string text = "SUB Main\rIF a THEN\nb\nEND IF\nEND SUB\n";
    const auto answers = Answers(Initialize() + Open(kUri, text) +
                                 Request(1, "textDocument/rangeFormatting",
                                         {{"textDocument", {{"uri", kUri}}},
                                          {"range", {{"start", At(2, 0)}, {"end", At(2, 1)}}}}) +
                                 ShutdownExit(2));
    EXPECT_EQ(ApplyEdits(text, Answer(answers, 1)["result"], PositionEncoding::Utf16),
              FormatInput(text, FormatOptions{}, LineRange{2, 2}));
}

// The lines of a document as the client shows them, joined by the breaks of one kind of file.
struct Breaks {
    const char* name;
    const char* first; // after the first line
    const char* rest;  // after every other line
    bool loneCr;       // the first line and the second are one line to the engine
};
constexpr Breaks kBreaks[] = {
    {"LF", "\n", "\n", false},
    {"CR LF", "\r\n", "\r\n", false},
    {"a lone CR, then LF", "\r", "\n", true},
    {"a lone CR, then CR LF", "\r", "\r\n", true},
};

std::string Joined(const std::vector<std::string>& lines, const Breaks& breaks) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i == 0 ? breaks.first : breaks.rest);
    return text;
}

// Every answer that names lines names the client's: range formatting of the client's line 1 (the
// engine's line 0 when a lone CR ends line 0), the SUB's folding and its symbol, in both
// encodings, with characters of two, three and four bytes on the lines around.
TEST(LspClientInput, EveryLineBreakGivesTheClientsLines) {
    const std::vector<std::string> lines = {
        "  a = \"\xC3\xBC\"",                   // 0
        "  y = \"\xF0\x9F\x98\x80\"",           // 1
        "  SUB a",                              // 2
        "  z = 3 ' \xE2\x82\xAC",               // 3
        "  END SUB ' \xC3\xBC\xF0\x9F\x98\x80", // 4: 15 UTF-16 units, 18 bytes
        "  NEXT",                               // 5
    };
    for (const Breaks& breaks : kBreaks) {
        const std::string text = Joined(lines, breaks);
        const LineRange engineLine = breaks.loneCr ? LineRange{1, 1} : LineRange{2, 2};
        const LineRange otherLine = breaks.loneCr ? LineRange{2, 2} : LineRange{1, 1};
        ASSERT_NE(FormatInput(text, FormatOptions{}, engineLine),
                  FormatInput(text, FormatOptions{}, otherLine));
        for (const bool utf8 : {false, true}) {
            SCOPED_TRACE(std::string(breaks.name) + (utf8 ? ", UTF-8" : ", UTF-16"));
            const std::string initialize =
                Message(
                    {{"id", 0},
                     {"method", "initialize"},
                     {"params",
                      {{"capabilities",
                        {{"general", {{"positionEncodings", {utf8 ? "utf-8" : "utf-16"}}}}}}}}}) +
                Message({{"method", "initialized"}, {"params", json::object()}});
            const json document = {{"textDocument", {{"uri", kUri}}}};
            json range = document;
            range["range"] = {{"start", At(1, 0)}, {"end", At(1, 4)}};
            const auto answers = Answers(
                initialize + Open(kUri, text) + Request(1, "textDocument/rangeFormatting", range) +
                Request(2, "textDocument/foldingRange", document) +
                Request(3, "textDocument/documentSymbol", document) + ShutdownExit(4));
            const auto encoding = utf8 ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
            EXPECT_EQ(ApplyEdits(text, Answer(answers, 1)["result"], encoding),
                      FormatInput(text, FormatOptions{}, engineLine));
            EXPECT_EQ(Answer(answers, 2)["result"],
                      json::parse(R"([{"endLine":3,"startLine":2}])"));
            const json symbols = Answer(answers, 3)["result"];
            ASSERT_EQ(symbols.size(), 1u) << symbols.dump();
            EXPECT_EQ(symbols[0]["name"], "a");
            EXPECT_EQ(symbols[0]["range"],
                      json({{"start", At(2, 0)}, {"end", At(4, utf8 ? 18 : 15)}}));
            EXPECT_EQ(symbols[0]["selectionRange"], json({{"start", At(2, 6)}, {"end", At(2, 7)}}));
        }
    }
}

// An incremental change: a range and its text, then what the document holds.
json Change(const json& range, const std::string& text, int version) {
    return {{"method", "textDocument/didChange"},
            {"params",
             {{"textDocument", {{"uri", kUri}, {"version", version}}},
              {"contentChanges", {{{"range", range}, {"text", text}}}}}}};
}

TEST(LspClientInput, ChangesClampOrLeaveTheDocumentOutOfStep) {
    const struct {
        json range;
        const char* held; // the text after the change, or nullptr when it cannot be applied
    } cases[] = {
        {{{"start", At(0, 99)}, {"end", At(0, 99)}}, "IF a THEN X\nb\nc\nEND IF\n"},
        {{{"start", At(99, 0)}, {"end", At(99, 5)}}, "IF a THEN\nb\nc\nEND IF\n X"},
        {{{"start", At(1, 0)}, {"end", At(99, 0)}}, "IF a THEN\n X"},
        {{{"start", At(2, 0)}, {"end", At(1, 0)}}, nullptr},
        {{{"start", At(-1, 0)}, {"end", At(1, 0)}}, nullptr},
        {{{"start", At(0, 0)}, {"end", At(0, 0.5)}}, nullptr},
        {{{"end", At(0, 0)}}, nullptr},
    };
    for (const auto& c : cases) {
        const std::string input = Initialize() + Open(kUri, kText) +
                                  Message(Change(c.range, " X", 2)) + Formatting(1) +
                                  // The whole text puts it back in step.
                                  Message({{"method", "textDocument/didChange"},
                                           {"params",
                                            {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                                             {"contentChanges", {{{"text", kText}}}}}}}) +
                                  Formatting(2) + ShutdownExit(3);
        const auto answers = Answers(input);
        const json first = Answer(answers, 1);
        if (c.held) {
            ASSERT_TRUE(first.contains("result")) << c.range.dump() << first.dump();
            EXPECT_EQ(ApplyEdits(c.held, first["result"], PositionEncoding::Utf16),
                      FormatInput(c.held, FormatOptions{}, std::nullopt))
                << c.range.dump();
        } else {
            EXPECT_EQ(ErrorCode(first), -32803) << c.range.dump() << first.dump();
            EXPECT_NE(first.dump().find("send the whole text"), std::string::npos);
        }
        EXPECT_EQ(ApplyEdits(kText, Answer(answers, 2)["result"], PositionEncoding::Utf16),
                  FormatInput(kText, FormatOptions{}, std::nullopt));
    }
}

TEST(LspClientInput, TheFramingRefusesHugeMessagesAndTakesBareLineFeeds) {
    // A request the server answers with an error of its own, to show it was read.
    const std::string probe = R"({"jsonrpc":"2.0","id":2,"method":"zorvane/none"})";
    const std::string length = "Content-Length: " + std::to_string(probe.size());
    const struct {
        const char* what;
        std::string bytes; // sent after initialize, before request 1 and the shutdown
        bool refused;      // answered with an error without an id
        bool probed;       // the probe is among the bytes and answered
    } cases[] = {
        {"2^63", "Content-Length: 9223372036854775808\r\n\r\n{\"jsonrpc\":\"2.0\"}", true, false},
        {"past 64 bits", "Content-Length: 99999999999999999999999\r\n\r\n", true, false},
        {"1 GiB and a byte", "Content-Length: 1073741825\r\n\r\n" + std::string(5000, 'x'), true,
         false},
        {"LF LF", length + "\n\n" + probe, false, true},
        {"LF lines", length + "\nContent-Type: application/vscode-jsonrpc\n\n" + probe, false,
         true},
        {"CR LF then LF", length + "\r\n\n" + probe, false, true},
        {"noise", std::string(200'000, 'x'), false, false},
    };
    for (const auto& c : cases) {
        const auto answers = Answers(Initialize() + c.bytes + Formatting(1) + Open(kUri, kText) +
                                     Formatting(3) + ShutdownExit(4));
        const auto refused = answers.find("null");
        EXPECT_EQ(refused != answers.end() && ErrorCode(refused->second) == -32600, c.refused)
            << c.what;
        if (c.refused) {
            EXPECT_NE(refused->second.dump().find("1 GiB"), std::string::npos) << c.what;
        }
        EXPECT_EQ(ErrorCode(Answer(answers, 2)), c.probed ? -32601 : 0) << c.what;
        // The message after it is answered (here: the document is not open yet).
        EXPECT_EQ(ErrorCode(Answer(answers, 1)), -32602) << c.what;
        EXPECT_TRUE(Answer(answers, 3).contains("result")) << c.what;
        EXPECT_TRUE(Answer(answers, 4).contains("result")) << c.what;
    }
}

TEST(LspClientInput, FileUrisFindTheSameProjectSettings) {
    const TempDir project;
    project.Write(kProjectSettingsName, "[All]\nIndentSize=5\n");
    project.Write("src/keep", "");
    // A folder named as the settings file, which a path cut at a NUL would take for it.
    project.Write("trap/.zorvane.ini/keep", "");
    const std::string dir = project.path().string();
    const std::string five = "IF a THEN\n     b\nEND IF\n";
    const std::string three = "IF a THEN\n   b\nEND IF\n";
    const struct {
        std::string uri;
        std::string formatted; // or empty for an InvalidParams error
    } cases[] = {
        {"file://" + dir + "/src/a.bas", five},
        {"file://localhost" + dir + "/src/a.bas", five},
        {"file://LocalHost" + dir + "/src/a.bas", five},
        {"file:" + dir + "/src/a.bas", five},
        {"FILE://" + dir + "/src/a%20b.bas", five},
        {"file://" + dir + "/%73rc/a.bas?x#y", five},
        {"file://" + dir + "/trap/../src/a.bas", five},
        {"file://elsewhere" + dir + "/src/a.bas", three}, // another host: no local settings
        {"untitled:Untitled-1", three},
        {"file://" + dir + "/trap/.zorvane.ini%00/a.bas", ""},
        {"file://" + dir + "/src/a%zz.bas", ""},
        {"file://" + dir + "/src/a%2", ""},
    };
    const std::string text = "IF a THEN\nb\nEND IF\n";
    std::string input = Initialize();
    int id = 1;
    for (const auto& c : cases) input += Open(c.uri, text) + Formatting(id++, c.uri);
    const auto answers = Answers(input + ShutdownExit(id), {"--lsp"});
    id = 1;
    for (const auto& c : cases) {
        const json answer = Answer(answers, id++);
        if (c.formatted.empty()) {
            EXPECT_EQ(ErrorCode(answer), -32602) << c.uri << answer.dump();
            continue;
        }
        ASSERT_TRUE(answer.contains("result")) << c.uri << answer.dump();
        EXPECT_EQ(ApplyEdits(text, answer["result"], PositionEncoding::Utf16), c.formatted)
            << c.uri;
    }
    EXPECT_NE(Answer(answers, 10).dump().find("%00"), std::string::npos);
}

// As the command line does, a folder on the way up that cannot be searched fails the request and
// names the folder, instead of a grandparent's settings being taken.
TEST(LspClientInput, AFolderThatCannotBeSearchedFailsTheRequestNamingIt) {
    const TempDir project;
    project.Write(kProjectSettingsName, "[All]\nIndentSize=5\n"); // above x: never to be used
    project.Write("x/sub/keep", "");
    const std::filesystem::path x = std::filesystem::canonical(project.path() / "x");
    const std::string uri = "file://" + (x / "sub/a.bas").string();
    // Open to any user down to x, so that x is the first folder the search cannot enter.
    std::filesystem::permissions(
        project.path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add);
    std::filesystem::permissions(x, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::owner_write);
    std::multimap<std::string, json> answers;
    {
        const Unprivileged user;
        answers = Answers(Initialize() + Open(uri, "IF a THEN\nb\nEND IF\n") + Formatting(1, uri) +
                              ShutdownExit(2),
                          {"--lsp"});
    }
    std::filesystem::permissions(x, std::filesystem::perms::owner_all);
    const json answer = Answer(answers, 1);
    EXPECT_EQ(ErrorCode(answer), -32803) << answer.dump();
    EXPECT_NE(answer.dump().find(x.string() + ": cannot search the folder for .zorvane.ini"),
              std::string::npos)
        << answer.dump();
    EXPECT_TRUE(Answer(answers, 2).contains("result"));
}

} // namespace

namespace {

// A large body that comes after its header in pieces is read into memory made ready on another
// thread: the same bodies in the same order, whatever the pieces, with the bytes still to come
// counted down as they come, and the messages around it read as ever.
TEST(LspClientInput, ALargeBodyComingInPiecesIsReadWhole) {
    std::string large(9'500'000, 'x');
    for (std::size_t k = 0; k < large.size(); k += 4093) large[k] = char('a' + k % 26);
    const std::vector<std::string> bodies = {"{\"a\":1}", large, "{\"b\":2}", large.substr(1),
                                             "{\"c\":3}"};
    std::string stream;
    for (const std::string& body : bodies) stream += Frame(body);
    for (const std::size_t piece :
         {std::size_t{1} << 20, std::size_t{65'536}, std::size_t{7}, stream.size()}) {
        SCOPED_TRACE(piece);
        FrameReader reader;
        std::vector<std::string> read;
        std::size_t lastAwaited = 0;
        bool countedDown = true;
        std::string problem;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Feed(std::string_view(stream).substr(at, piece));
            if (reader.Awaited() > 0 && lastAwaited > 0 && reader.Awaited() > lastAwaited)
                countedDown = false;
            lastAwaited = reader.Awaited();
            while (auto body = reader.Next(problem)) {
                read.push_back(std::move(*body));
                lastAwaited = 0;
            }
            ASSERT_TRUE(problem.empty()) << problem;
        }
        EXPECT_EQ(reader.Awaited(), std::size_t{0});
        ASSERT_EQ(read.size(), bodies.size());
        for (std::size_t k = 0; k < bodies.size(); ++k) EXPECT_TRUE(read[k] == bodies[k]) << k;
        EXPECT_TRUE(countedDown);
    }
}

} // namespace
