// Names across #INCLUDE files: definition, references, hover, workspace symbols, document links
// and the diagnostics of include lines, over a fixture project on disk.
#include "LspClient.h"
#include "cli/RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// main.bas includes lib\util.inc by a relative path with a folder, Shapes.inc from the
// IncludePath folder inc (the file is shapes.inc: letter case differs), util.inc a second time
// ONCE, lib\tail.inc through a $ equate, and a file that does not exist. util.inc and
// cycle.inc include each other. Shapes.inc is ANSI with bytes above 127.
const std::vector<std::string> kMain = {
    "#COMPILE EXE",                                     // 0
    "#INCLUDE \"lib\\util.inc\"",                       // 1
    "#INCLUDE ONCE \"Shapes.inc\"",                     // 2
    "#INCLUDE ONCE \"lib/util.inc\"",                   // 3
    "$TAIL = \"tail.inc\"",                             // 4
    "#INCLUDE \"lib\\\" + $TAIL",                       // 5
    "#INCLUDE \"missing.inc\"",                         // 6
    "GLOBAL gCount AS LONG, gNames() AS STRING",        // 7
    "",                                                 // 8
    "FUNCTION PBMAIN () AS LONG",                       // 9
    "  LOCAL s AS STRING",                              // 10
    "  s = \"Helper is no name here\" ' nor is Helper", // 11
    "  CALL Helper(%MAX_ITEMS)",                        // 12
    "  CALL HELPER(gCount)",                            // 13
    "  Area 1: s = Greet$(\"x\") + STR$(%AFTER)",       // 14
    "  CALL TailSub: GOTO Done",                        // 15
    "Done:",                                            // 16
    "END FUNCTION",                                     // 17
};
const std::vector<std::string> kUtil = {
    "#INCLUDE ONCE \"cycle.inc\"",          // 0
    "DECLARE SUB Helper(BYVAL n AS LONG)",  // 1
    "%MAX_ITEMS = 100",                     // 2
    "",                                     // 3
    "' Helper adds n to the count.",        // 4
    "' It is called from PBMAIN.",          // 5
    "SUB Helper(BYVAL n AS LONG, _",        // 6
    "           OPTIONAL BYVAL m AS LONG)", // 7
    "  gCount = gCount + n",                // 8
    "  IF n THEN GOTO Done",                // 9
    "Done:",                                // 10
    "END SUB",                              // 11
};
// The include back to util.inc has no ONCE, so the server itself has to notice that it has been
// there, or following the includes would never end. The equate shows in the workspace symbols that
// this file was read.
const std::vector<std::string> kCycle = {"#INCLUDE \"util.inc\"", "%IN_CYCLE = 1"};
const std::vector<std::string> kTail = {"SUB TailSub", "END SUB"};
// The bytes above 127 are not valid UTF-8, so the server has to convert them. Two strings are
// split after such a byte because the next letter, c or e, would be read as part of the hex
// escape. The split parts still make one line.
const std::vector<std::string> kShapes = {
    "' Fl\xE4"
    "che: the area of a shape",                 // 0
    "SUB Area(BYVAL x AS DOUBLE)",              // 1
    "END SUB",                                  // 2
    "$TITLE = \"\xC4\xD6\": %AFTER = 2",        // 3
    "FUNCTION Greet$(who AS STRING) AS STRING", // 4
    "  FUNCTION = \"Gr\xFC\xDF"
    "e \" + who",   // 5
    "END FUNCTION", // 6
};

// Ends every line with eol, the last one too, so the element at index n is line n of the text.
std::string Joined(const std::vector<std::string>& lines, const char* eol = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + eol;
    return text;
}

struct Fixture {
    TempDir dir;
    std::string mainUri;
    // Writes the whole project before a server starts. cycle.inc gets plain LF and the other
    // sources CR LF. shapes.inc lies in a folder that no include line names, so it is found
    // through the IncludePath of the ini file alone.
    Fixture() {
        dir.Write("proj/main.bas", Joined(kMain));
        dir.Write("proj/lib/util.inc", Joined(kUtil));
        dir.Write("proj/lib/cycle.inc", Joined(kCycle, "\n"));
        dir.Write("proj/lib/tail.inc", Joined(kTail));
        dir.Write("proj/inc/shapes.inc", Joined(kShapes));
        dir.Write("proj/.zorvane.ini", "[All]\nIncludePath=inc\n");
        mainUri = Uri("main.bas");
    }
    std::string Uri(const std::string& relative) const {
        // The path is absolute and starts with a slash, so two slashes before it are enough for a
        // file URI. It is put in normal form because tests compare these strings with the server's
        // for equality.
        return "file://" + (dir.path() / "proj" / relative).lexically_normal().string();
    }
};

// Where a needle stands in a line of a file, as a Location (columns of ASCII lines are bytes).
struct Place {
    // The path from the proj folder, with forward slashes. It has to be one of the names LinesOf
    // knows.
    const char* file;
    // Counts from 0, like the protocol and the numbers beside the lines of the fixture files.
    std::size_t line;
    const char* needle;
    std::size_t skip = 0; // occurrences of needle to pass over first
};

const std::vector<std::string>& LinesOf(const std::string& file) {
    if (file == "main.bas") return kMain;
    if (file == "lib/util.inc") return kUtil;
    if (file == "lib/cycle.inc") return kCycle;
    if (file == "lib/tail.inc") return kTail;
    // Stands for inc/shapes.inc, but each name not listed above ends up here as well, so a new
    // fixture file needs a line of its own.
    return kShapes;
}

std::size_t ColumnOf(const Place& place) {
    const std::string& line = LinesOf(place.file)[place.line];
    std::size_t at = line.find(place.needle);
    for (std::size_t k = 0; k < place.skip; ++k) at = line.find(place.needle, at + 1);
    // A needle that is missing is reported here by name, before its position is used in a request.
    EXPECT_NE(at, std::string::npos) << place.needle;
    return at;
}

json LocationOf(const Fixture& fixture, const Place& place) {
    const std::size_t at = ColumnOf(place);
    const std::size_t end = at + std::string_view(place.needle).size();
    return {{"uri", fixture.Uri(place.file)},
            {"range",
             {{"start", {{"line", place.line}, {"character", at}}},
              {"end", {{"line", place.line}, {"character", end}}}}}};
}

// Puts the caret on the second character by default, so the server has to look to the left for the
// start of the word. On %MAX_ITEMS the caret is on the M, and the % must still be taken into the
// name.
json PositionIn(const Place& place, std::size_t into = 1) {
    return {{"line", place.line}, {"character", ColumnOf(place) + into}};
}

struct Session {
    // Declared before the client, so the files are on disk when the server starts and are still
    // there when it is destroyed.
    Fixture fixture;
    // Created with FrontEndOptions, the server takes the fixture's ini file into account. The
    // client in IncludePathFromInitializationOptions is made without them and gets its folder in
    // another way.
    LspClient client{FrontEndOptions{}};
    explicit Session(bool utf8 = false) {
        client.Initialize({{"capabilities",
                            {{"general", {{"positionEncodings", {utf8 ? "utf-8" : "utf-16"}}}}}}});
        // Opens main.bas alone. What the server knows of the other files it must have found by
        // following the includes on disk.
        client.Open(fixture.mainUri, Joined(kMain));
    }
    // The request's fields are added to extra, which is a copy, so a caller can pass what else the
    // method needs, such as the context of a references request. An error answer has no result and
    // makes at() throw.
    json Ask(const std::string& method, const Place& at, json extra = json::object()) {
        extra["textDocument"] = {{"uri", fixture.Uri(at.file)}};
        extra["position"] = PositionIn(at);
        return client.Request(method, extra).at("result");
    }
};

TEST(LspProject, DefinitionFollowsTheIncludeGraph) {
    // The lists are compared with their order, and the order does not depend on where the caret
    // is: asked from the DECLARE, the implementation still comes first. The two rows for Done have
    // the same word in two files and must not be mixed up.
    const struct {
        Place caret;
        std::vector<Place> expected;
    } cases[] = {
        // The implementation first, then its DECLARE; letter case plays no part.
        {{"main.bas", 12, "Helper"},
         {{"lib/util.inc", 6, "Helper"}, {"lib/util.inc", 1, "Helper"}}},
        {{"main.bas", 13, "HELPER"},
         {{"lib/util.inc", 6, "Helper"}, {"lib/util.inc", 1, "Helper"}}},
        {{"main.bas", 12, "%MAX_ITEMS"}, {{"lib/util.inc", 2, "%MAX_ITEMS"}}},
        {{"main.bas", 13, "gCount"}, {{"main.bas", 7, "gCount"}}},
        // Through IncludePath, to a file named in another letter case.
        {{"main.bas", 14, "Area"}, {{"inc/shapes.inc", 1, "Area"}}},
        {{"main.bas", 14, "Greet$"}, {{"inc/shapes.inc", 4, "Greet$"}}},
        // Through a $ equate.
        {{"main.bas", 15, "TailSub"}, {{"lib/tail.inc", 0, "TailSub"}}},
        // A label only in its own procedure.
        {{"main.bas", 15, "Done"}, {{"main.bas", 16, "Done"}}},
        {{"lib/util.inc", 9, "Done"}, {{"lib/util.inc", 10, "Done"}}},
        // From the DECLARE to the implementation and back.
        {{"lib/util.inc", 1, "Helper"},
         {{"lib/util.inc", 6, "Helper"}, {"lib/util.inc", 1, "Helper"}}},
        // Inside the cycle.
        {{"lib/util.inc", 2, "%MAX_ITEMS"}, {{"lib/util.inc", 2, "%MAX_ITEMS"}}},
    };
    Session session;
    // Two of the cases ask from util.inc, which must then be open; main.bas still reaches it.
    session.client.Open(session.fixture.Uri("lib/util.inc"), Joined(kUtil));
    for (const auto& c : cases) {
        json expected = json::array();
        for (const Place& place : c.expected)
            expected.push_back(LocationOf(session.fixture, place));
        EXPECT_EQ(session.Ask("textDocument/definition", c.caret), expected)
            << c.caret.file << ":" << c.caret.line << " " << c.caret.needle;
    }
}

TEST(LspProject, NamesInStringsAndCommentsAreNoNames) {
    Session session;
    EXPECT_EQ(session.Ask("textDocument/definition", {"main.bas", 11, "Helper"}), nullptr);
    EXPECT_EQ(session.Ask("textDocument/definition", {"main.bas", 11, "Helper", 1}), nullptr);
    // CALL is a word of the code, so the server does look it up, and finding no definition gives
    // an empty list and not null.
    EXPECT_EQ(session.Ask("textDocument/definition", {"main.bas", 12, "CALL"}), json::array());
}

TEST(LspProject, ReferencesAcrossTheGraph) {
    // The order is main.bas first, then the included file, by line and column within each. The
    // Helper in the string and comments of main.bas and in the comment of util.inc is missing from
    // the lists. Without the declaration both the DECLARE and the SUB line go, and the two calls
    // remain.
    const struct {
        Place caret;
        bool withDeclaration;
        std::vector<Place> expected;
    } cases[] = {
        {{"main.bas", 12, "Helper"},
         true,
         {{"main.bas", 12, "Helper"},
          {"main.bas", 13, "HELPER"},
          {"lib/util.inc", 1, "Helper"},
          {"lib/util.inc", 6, "Helper"}}},
        {{"main.bas", 12, "Helper"},
         false,
         {{"main.bas", 12, "Helper"}, {"main.bas", 13, "HELPER"}}},
        {{"main.bas", 7, "gCount"},
         true,
         {{"main.bas", 7, "gCount"},
          {"main.bas", 13, "gCount"},
          {"lib/util.inc", 8, "gCount"},
          {"lib/util.inc", 8, "gCount", 1}}},
        // The label of PBMAIN, not the one of Helper.
        {{"main.bas", 16, "Done"}, true, {{"main.bas", 15, "Done"}, {"main.bas", 16, "Done"}}},
    };
    for (const auto& c : cases) {
        // A new session for each row, so no answer can lean on what an earlier request left in the
        // server.
        Session session;
        json expected = json::array();
        for (const Place& place : c.expected)
            expected.push_back(LocationOf(session.fixture, place));
        json answer = session.Ask("textDocument/references", c.caret,
                                  {{"context", {{"includeDeclaration", c.withDeclaration}}}});
        EXPECT_EQ(answer, expected) << c.caret.needle << " " << c.withDeclaration;
    }
}

TEST(LspProject, HoverShowsTheJoinedHeaderAndTheCommentAbove) {
    const struct {
        Place caret;
        std::string markdown;
    } cases[] = {
        {{"main.bas", 12, "Helper"},
         "```powerbasic\nSUB Helper(BYVAL n AS LONG, OPTIONAL BYVAL m AS LONG)\n```\n\n"
         "Helper adds n to the count.  \nIt is called from PBMAIN."},
        // The ANSI comment comes as UTF-8.
        {{"main.bas", 14, "Area"},
         "```powerbasic\nSUB Area(BYVAL x AS DOUBLE)\n```\n\nFl\xC3\xA4"
         "che: the area of a shape"},
        {{"main.bas", 12, "%MAX_ITEMS"}, "```powerbasic\n%MAX_ITEMS = 100\n```"},
    };
    Session session;
    for (const auto& c : cases) {
        const json hover = session.Ask("textDocument/hover", c.caret);
        EXPECT_EQ(hover["contents"]["kind"], "markdown");
        EXPECT_EQ(hover["contents"]["value"], c.markdown) << c.caret.needle;
        // The range is that of the word under the caret in main.bas, not that of the definition in
        // the other file.
        EXPECT_EQ(hover["range"], LocationOf(session.fixture, c.caret)["range"]);
    }
    // A keyword has nothing to show, so the result is null.
    EXPECT_EQ(session.Ask("textDocument/hover", {"main.bas", 10, "LOCAL"}), nullptr);
}

// %AFTER follows two ANSI letters on its line: two bytes each as UTF-8, one unit in UTF-16.
TEST(LspProject, PositionsInAnAnsiFileCountItsCharacters) {
    for (const bool utf8 : {false, true}) {
        Session session(utf8);
        const json answer = session.Ask("textDocument/definition", {"main.bas", 14, "%AFTER"});
        ASSERT_EQ(answer.size(), 1u);
        // The fixture string holds one byte for each ANSI character, so the place found here, 15,
        // is also the column in UTF-16 units. In UTF-8 the two letters before it take one byte
        // more each, which gives 17.
        const std::size_t ansi = std::string_view(kShapes[3]).find("%AFTER");
        EXPECT_EQ(answer[0]["range"]["start"]["character"], ansi + (utf8 ? 2 : 0));
    }
}

TEST(LspProject, WorkspaceSymbolsFilterBySubstringInAnyCase) {
    Session session;
    const json symbols =
        session.client.Request("workspace/symbol", {{"query", "ELP"}}).at("result");
    std::vector<std::pair<std::string, int>> found;
    for (const json& symbol : symbols)
        found.emplace_back(symbol["name"], symbol["location"]["range"]["start"]["line"]);
    // Both lines of Helper match, the implementation on 6 before the DECLARE on 1, as in the
    // answers for a definition.
    const std::vector<std::pair<std::string, int>> expected = {{"Helper", 6}, {"Helper", 1}};
    EXPECT_EQ(found, expected) << symbols.dump();
    // An empty query is part of every name, so the list covers the whole project. Only the
    // presence of some names from each file is checked, which leaves the order and the other names
    // open.
    const json all = session.client.Request("workspace/symbol", {{"query", ""}}).at("result");
    std::vector<std::string> names;
    for (const json& symbol : all) names.push_back(symbol["name"]);
    for (const char* name :
         {"PBMAIN", "gNames", "$TAIL", "%IN_CYCLE", "TailSub", "Greet$", "$TITLE"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // A label belongs to its procedure and is not offered as a symbol of the workspace.
    EXPECT_EQ(std::find(names.begin(), names.end(), "Done"), names.end());
}

TEST(LspProject, LinksAndTheMissingInclude) {
    Session session;
    const json links = session.client
                           .Request("textDocument/documentLink",
                                    {{"textDocument", {{"uri", session.fixture.mainUri}}}})
                           .at("result");
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const json& link : links)
        found.emplace_back(link["range"]["start"]["line"], link["target"]);
    const Fixture& f = session.fixture;
    const std::vector<std::pair<std::size_t, std::string>> expected = {{1, f.Uri("lib/util.inc")},
                                                                       {2, f.Uri("inc/shapes.inc")},
                                                                       {3, f.Uri("lib/util.inc")},
                                                                       {5, f.Uri("lib/tail.inc")}};
    EXPECT_EQ(found, expected);
    // The link covers the path inside the quotes.
    EXPECT_EQ(links[0]["range"]["start"]["character"], 10);
    EXPECT_EQ(links[0]["range"]["end"]["character"], 22);

    session.client.server().PublishPendingDiagnostics();
    json diagnostics;
    // Each publication replaces the list before it, so the last one counts, as it does for an
    // editor.
    for (const json& m : session.client.Take())
        if (m.value("method", "") == "textDocument/publishDiagnostics")
            diagnostics = m["params"]["diagnostics"];
    ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
    EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 6);
    EXPECT_EQ(diagnostics[0]["severity"], 1);
    const std::string folder = (f.dir.path() / "proj").string();
    // The folder of the including file is named first and the IncludePath folder after it. The
    // name is given as the include line has it.
    EXPECT_EQ(diagnostics[0]["message"],
              "include file not found: missing.inc, looked in " + folder + ", " + folder + "/inc");
}

// The open document's text stands for its file, and a change reads no other file again: the
// include rewritten on disk after the first answer is still known as it was.
TEST(LspProject, AChangeUpdatesTheIndexWithoutReadingTheOtherFiles) {
    Session session;
    const Place caret{"main.bas", 14, "Area"};
    // Makes the server read the include files now. Without this first answer the rewrite below
    // would come before the first reading, and the test would prove nothing.
    ASSERT_EQ(session.Ask("textDocument/definition", caret).size(), 1u);
    // The new content has no Area, so reading the file again would leave the second request
    // without a definition.
    session.fixture.dir.Write("proj/inc/shapes.inc", "SUB Other\r\nEND SUB\r\n");
    std::vector<std::string> changed = kMain;
    changed.insert(changed.begin() + 8, {"SUB Area2", "END SUB"});
    // The change has no range, so its text replaces the whole document.
    session.client.Notify("textDocument/didChange",
                          {{"textDocument", {{"uri", session.fixture.mainUri}, {"version", 2}}},
                           {"contentChanges", {{{"text", Joined(changed)}}}}});
    // The column can still be taken from kMain, because the insertion moved the line and left its
    // text as it was. Only the line number has to be set.
    json position = PositionIn(caret);
    position["line"] = 16;
    const json answer =
        session.client
            .Request("textDocument/definition",
                     {{"textDocument", {{"uri", session.fixture.mainUri}}}, {"position", position}})
            .at("result");
    ASSERT_EQ(answer.size(), 1u) << answer.dump();
    EXPECT_EQ(answer[0]["uri"], session.fixture.Uri("inc/shapes.inc"));
    // The new text's own names are there.
    const json symbols =
        session.client.Request("workspace/symbol", {{"query", "area2"}}).at("result");
    EXPECT_EQ(symbols.size(), 1u);
}

TEST(LspProject, IncludePathFromInitializationOptions) {
    Fixture fixture;
    LspClient client; // no .zorvane.ini read
    // The list has an empty entry at each end and blanks around the separators, and the one real
    // folder must still be found. It is an absolute path, so it does not depend on where main.bas
    // lies.
    client.Initialize(
        {{"capabilities", json::object()},
         {"initializationOptions",
          {{"includePath", "  ;" + (fixture.dir.path() / "proj/inc").string() + "; "}}}});
    client.Open(fixture.mainUri, Joined(kMain));
    const json answer = client
                            .Request("textDocument/definition",
                                     {{"textDocument", {{"uri", fixture.mainUri}}},
                                      {"position", PositionIn({"main.bas", 14, "Area"})}})
                            .at("result");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0]["uri"], fixture.Uri("inc/shapes.inc"));
    // A number in place of the string makes the initialize fail, and this takes a second client
    // because the first is already initialized.
    LspClient refused;
    EXPECT_EQ(refused
                  .Request("initialize", {{"capabilities", json::object()},
                                          {"initializationOptions", {{"includePath", 5}}}})
                  .at("error")
                  .at("code"),
              -32602);
}

} // namespace

namespace {

TEST(LspProject, WhatAnIncludeLineNames) {
    TempDir dir;
    dir.Write("sub/abs.inc", "SUB Abs\nEND SUB\n");
    const std::string absolute = (dir.path() / "sub/abs.inc").string();
    const std::string folder = dir.path().string();
    // The rows that must succeed are an absolute path, a path with a backslash and other letter
    // case, and a name joined with & from an equate on the line before it. In the others, an
    // unknown equate, an empty name and a missing file each have their own message.
    const struct {
        std::string line;
        std::string message; // empty: the file is found
    } cases[] = {
        {"#INCLUDE \"" + absolute + "\"", ""},
        {"#INCLUDE ONCE \"SUB\\ABS.INC\"", ""},
        {"$DIR = \"sub\\\"\n#INCLUDE $DIR & \"abs.inc\"", ""},
        {"#INCLUDE $NOWHERE + \"abs.inc\"",
         "include file name unknown: $NOWHERE is no string equate seen before it"},
        {"#INCLUDE \"\"", "include file name is empty"},
        {"#INCLUDE \"sub/none.inc\"", "include file not found: sub/none.inc, looked in " + folder},
        {"#INCLUDE \"" + folder + "/none.inc\"",
         "include file not found: " + folder + "/none.inc, looked in " + folder},
    };
    for (const auto& c : cases) {
        LspClient client;
        client.Initialize();
        // main.bas is never written to disk, so its text is known from Open alone. Relative
        // includes are looked for in the folder that the URI names.
        const std::string uri = "file://" + (dir.path() / "main.bas").string();
        client.Open(uri, c.line + "\n");
        client.server().PublishPendingDiagnostics();
        // Starts as null, and null is not equal to an empty array. The check for a found file
        // therefore also demands that an empty list was published, not that nothing came.
        json diagnostics;
        for (const json& m : client.Take())
            if (m.value("method", "") == "textDocument/publishDiagnostics")
                diagnostics = m["params"]["diagnostics"];
        const json links =
            client.Request("textDocument/documentLink", {{"textDocument", {{"uri", uri}}}})
                .at("result");
        if (c.message.empty()) {
            EXPECT_EQ(diagnostics, json::array()) << c.line;
            ASSERT_EQ(links.size(), 1u) << c.line;
            // The target is the path as it is on disk, sub/abs.inc, even where the include line
            // has SUB\ABS.INC.
            EXPECT_EQ(links[0]["target"], "file://" + absolute) << c.line;
        } else {
            ASSERT_EQ(diagnostics.size(), 1u) << c.line;
            EXPECT_EQ(diagnostics[0]["message"], c.message);
            // An include line that names no file gives a diagnostic and no link, so the editor
            // offers nothing that leads nowhere.
            EXPECT_EQ(links, json::array()) << c.line;
        }
    }
}

} // namespace
