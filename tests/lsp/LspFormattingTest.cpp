// Formatting and range formatting: the bytes of zorvane-format, as edits of changed lines only.
#include "LspClient.h"
#include "support/MisreadProgram.h"

#include "cli/RunTool.h"

#include "frontend/FormatInput.h"
#include "frontend/ProjectSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Compares the edits the server returns with the formatter's own output. Format and FormatRange
// send the requests, ApplyEdits turns the answer into text, and the expected text comes from
// FormatInput, from a run of the built binary or from a literal. The settings tests put a project
// file in a temporary folder and read from the resulting indent which source of options won.
constexpr const char* kUri = "file:///work/doc.bas";

// Returns the whole response, so callers can look at either the result or the error. The tabSize
// of 8 does not set the indent: the tests expect the formatter's own width.
json Format(LspClient& client, const std::string& uri = kUri) {
    return client.Request(
        "textDocument/formatting",
        {{"textDocument", {{"uri", uri}}}, {"options", {{"tabSize", 8}, {"insertSpaces", true}}}});
}

// Lines and characters are zero-based and the end is exclusive, as in the protocol; the start is
// fixed at column 0.
json FormatRange(LspClient& client, std::size_t first, std::size_t endLine,
                 std::size_t endCharacter) {
    return client.Request("textDocument/rangeFormatting",
                          {{"textDocument", {{"uri", kUri}}},
                           {"range",
                            {{"start", {{"line", first}, {"character", 0}}},
                             {"end", {{"line", endLine}, {"character", endCharacter}}}}},
                           {"options", {{"tabSize", 8}, {"insertSpaces", true}}}});
}

TEST(LspFormatting, TheSameBytesAsTheCommandLine) {
    const char* const cases[] = {
        "SUB Main\nx = 1\nIF a THEN\nb\nEND IF\nEND SUB\n",
        "SUB Main\r\nx = 1\r\nEND SUB\r\n",
        "SUB Main\nx = 1\nEND SUB",                // no final line break
        "\n\nx = 1\n\n\n\n\ny = 2\n",              // blank lines cut and removed at the start
        "x = 1\nSUB A\nEND SUB\nSUB B\nEND SUB\n", // blank lines put before procedures
        "'comment\n  ' zorvane-format: off\n\tx\n' zorvane-format: on\n",
        "' \xC3\xBC\xF0\x9F\x98\x80\nIF a THEN\n' \xC3\xBC\xF0\x9F\x98\x80 x\nEND IF", // non-ASCII
        "IF a THEN\nx = 1 ' a lone\rCR is no line break to the engine\nEND IF\n",
        kMisreadProgram.data(), // the bytes the window writes too
        "",
    };
    for (const char* text : cases) {
        // The encoding matters where an edit ends inside a line, as it can when the last line has
        // no break and holds non-ASCII text.
        for (const auto encoding : {PositionEncoding::Utf16, PositionEncoding::Utf8}) {
            LspClient client;
            client.Initialize(
                {{"capabilities",
                  {{"general",
                    {{"positionEncodings",
                      {encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16"}}}}}}});
            client.Open(kUri, text);
            const std::string expected = FormatInput(text, FormatOptions{}, std::nullopt);
            // Server and expectation both rest on the formatter, so a change in it could go
            // unseen; this case also pins the output to a stored text.
            if (text == kMisreadProgram) {
                EXPECT_EQ(expected, kMisreadProgramFormatted);
            }
            const json edits = Format(client).at("result");
            EXPECT_EQ(ApplyEdits(text, edits, encoding), expected) << text;
            // Formatting the result again changes nothing.
            client.Notify("textDocument/didChange",
                          {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                           {"contentChanges", {{{"text", expected}}}}});
            EXPECT_EQ(Format(client).at("result"), json::array()) << text;
        }
    }
}

// A dialog program of the form designer's, with commented-out code, a comment table and header
// comments: the server gives the bytes of the zorvane-format binary.
TEST(LspFormatting, TheSameBytesAsTheBinaryForAFormsProgram) {
    // Binary mode keeps the line breaks as they are in the file, since the comparison is byte for
    // byte.
    std::ifstream in(std::string(ZORVANE_GOLDEN_DIR) + "/forms-comments.input", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened reads as empty, and comparing two empty results would prove
    // nothing.
    ASSERT_FALSE(text.empty());
    const ToolRun run = RunTool({"--no-config"}, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    LspClient client;
    client.Initialize();
    client.Open(kUri, text);
    EXPECT_EQ(ApplyEdits(text, Format(client).at("result"), PositionEncoding::Utf16), run.out);
}

TEST(LspFormatting, EditsTouchOnlyTheLinesThatChange) {
    LspClient client;
    client.Initialize();
    client.Open(kUri, "IF a THEN\n   b\nc\n   d\nEND IF\n\n\n\nx\n");
    const json expected = json::array({
        {{"range",
          {{"start", {{"line", 2}, {"character", 0}}}, {"end", {{"line", 3}, {"character", 0}}}}},
         {"newText", "   c\n"}},
        {{"range",
          {{"start", {{"line", 5}, {"character", 0}}}, {"end", {{"line", 7}, {"character", 0}}}}},
         {"newText", ""}},
    });
    EXPECT_EQ(Format(client).at("result"), expected);
}

TEST(LspFormatting, AnEditToTheEndCountsUtf16Units) {
    LspClient client;
    client.Initialize();
    client.Open(kUri, "IF a THEN\n' \xF0\x9F\x98\x80\xC3\xBC");
    const json edits = Format(client).at("result");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0]["range"]["end"], json({{"line", 1}, {"character", 5}}));
}

TEST(LspRangeFormatting, OnlyTheLinesOfTheRangeInContext) {
    const std::string text = "SUB Main\nIF a THEN\nb\nc\nEND IF\nd\nEND SUB\n";
    const struct {
        std::size_t first, endLine, endCharacter;
        LineRange lines;
    } cases[] = {
        {2, 3, 1, {3, 4}}, // lines 3 and 4
        {2, 4, 0, {3, 4}}, // a range ending at the start of a line leaves that line out
        {5, 5, 0, {6, 6}},
    };
    for (const auto& c : cases) {
        LspClient client;
        client.Initialize();
        client.Open(kUri, text);
        const json edits = FormatRange(client, c.first, c.endLine, c.endCharacter).at("result");
        for (const json& edit : edits) {
            EXPECT_GE(edit["range"]["start"]["line"].get<std::size_t>(), c.lines.first - 1);
            // An edit that replaces the last line whole ends at the start of the next one, whose
            // zero-based number equals the one-based lines.last.
            EXPECT_LE(edit["range"]["end"]["line"].get<std::size_t>(), c.lines.last);
        }
        EXPECT_EQ(ApplyEdits(text, edits, PositionEncoding::Utf16),
                  FormatInput(text, FormatOptions{}, c.lines))
            << c.first;
    }
}

// A folder with a .zorvane.ini, and the URI of a document in it.
struct Project {
    // The process id keeps test processes running side by side apart. Within one process the path
    // is the same each time, so only one Project may be alive at once: the destructor removes the
    // folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorvane-lsp-" + std::to_string(getpid()));
    explicit Project(const std::string& ini) {
        std::filesystem::create_directories(dir / "src");
        // The temporary stream is closed at the end of this statement, so the settings are on disk
        // before a client looks for them.
        std::ofstream(dir / kProjectSettingsName) << ini;
    }
    ~Project() { std::filesystem::remove_all(dir); }
    // The document lies one folder below the settings file, so the search has to climb, and the
    // escaped space has to be decoded. The document itself is never written to disk; its text
    // comes from didOpen.
    std::string Uri() const { return "file://" + (dir / "src" / "a%20b.bas").string(); }
};

// Gives the formatted text, or the whole answer as text if the request failed, so that a caller
// can search it for the error.
std::string IndentOf(LspClient& client, const std::string& uri) {
    client.Open(uri, "IF a THEN\nb\nEND IF\n");
    const json answer = Format(client, uri);
    if (!answer.contains("result")) return answer.dump();
    return ApplyEdits("IF a THEN\nb\nEND IF\n", answer["result"], PositionEncoding::Utf16);
}

// Each block adds a stronger source while the project file stays in place: 5 from the file, then 2
// from the initialization options, then 1 from the command line.
TEST(LspSettings, ProjectFileThenInitializationOptionsThenCommandLine) {
    const Project project("[All]\nIndentSize=5\n");
    FrontEndOptions search;
    {
        LspClient client(search);
        client.Initialize();
        EXPECT_EQ(IndentOf(client, project.Uri()), "IF a THEN\n     b\nEND IF\n");
    }
    {
        LspClient client(search);
        client.Initialize(
            {{"capabilities", json::object()}, {"initializationOptions", {{"indentSize", 2}}}});
        EXPECT_EQ(IndentOf(client, project.Uri()), "IF a THEN\n  b\nEND IF\n");
    }
    {
        FrontEndOptions given = search;
        given.format.IndentSize = 1;
        // The value is set together with its mark as given, which tells a chosen value from a
        // default.
        given.given[*FindOption("IndentSize")] = true;
        LspClient client(given);
        client.Initialize(
            {{"capabilities", json::object()}, {"initializationOptions", {{"indentSize", 2}}}});
        EXPECT_EQ(IndentOf(client, project.Uri()), "IF a THEN\n b\nEND IF\n");
    }
}

TEST(LspSettings, ABrokenProjectFileFailsTheRequestNamingIt) {
    const Project project("[All]\nIndentSize=three\n");
    LspClient client{FrontEndOptions{}};
    client.Initialize();
    const std::string answer = IndentOf(client, project.Uri());
    // This is the protocol's code for a request that failed although it was valid; IndentOf
    // returned the error answer as text.
    EXPECT_NE(answer.find("-32803"), std::string::npos) << answer;
    EXPECT_NE(answer.find(kProjectSettingsName), std::string::npos) << answer;
}

} // namespace
