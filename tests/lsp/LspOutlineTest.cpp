// Document symbols and folding ranges from the blocks the rules see.
#include "LspClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kUri = "file:///work/doc.bas";

// Every call starts a new server, opens the text as its single document and returns the result.
// When the server answers with an error there is no result, and at() throws, which fails the test.
json Ask(const std::string& method, const std::string& text, bool utf8 = false) {
    LspClient client;
    // Just one encoding is offered, so the columns in the answer are in the unit the caller asked
    // for. The inner braces make it a JSON array of one string.
    client.Initialize(
        {{"capabilities", {{"general", {{"positionEncodings", {utf8 ? "utf-8" : "utf-16"}}}}}}});
    client.Open(kUri, text);
    return client.Request(method, {{"textDocument", {{"uri", kUri}}}}).at("result");
}

// Lines and columns count from 0 and the end column is the one after the last character, as in the
// protocol. The name of SUB Main is therefore Range(0, 4, 0, 8).
json Range(std::size_t l1, std::size_t c1, std::size_t l2, std::size_t c2) {
    return {{"start", {{"line", l1}, {"character", c1}}},
            {"end", {{"line", l2}, {"character", c2}}}};
}

TEST(LspSymbols, NamesKindsAndRangesOfEveryHeader) {
    // The kinds are the protocol's numbers: 12 function, 23 struct, 10 enum, 5 class, 11
    // interface. TYPE and UNION share 23, and a MACRO FUNCTION counts as a function. Words such as
    // CALLBACK or THREAD before the keyword and STATIC after the parameters must not end up in the
    // name.
    const struct {
        const char* header;
        const char* closer;
        const char* name;
        int kind;
    } cases[] = {
        {"SUB Main", "END SUB", "Main", 12},
        {"FUNCTION PBMAIN () AS LONG", "END FUNCTION", "PBMAIN", 12},
        {"CALLBACK FUNCTION DlgProc()", "END FUNCTION", "DlgProc", 12},
        {"THREAD FUNCTION Worker(BYVAL p AS LONG) AS LONG", "END FUNCTION", "Worker", 12},
        {"SUB Helper(BYVAL x AS LONG) STATIC", "END SUB", "Helper", 12},
        {"TYPE Point", "END TYPE", "Point", 23},
        {"UNION Both", "END UNION", "Both", 23},
        {"ENUM Colors", "END ENUM", "Colors", 10},
        {"MACRO FUNCTION Twice(x)", "END MACRO", "Twice", 12},
        {"CLASS MyClass", "END CLASS", "MyClass", 5},
        {"INTERFACE IShape $IID", "END INTERFACE", "IShape", 11},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(c.header) + "\n  x AS LONG\n" + c.closer + "\n";
        const json symbols = Ask("textDocument/documentSymbol", text);
        ASSERT_EQ(symbols.size(), 1u) << c.header;
        EXPECT_EQ(symbols[0]["name"], c.name);
        EXPECT_EQ(symbols[0]["kind"], c.kind) << c.header;
        EXPECT_EQ(symbols[0]["range"], Range(0, 0, 2, std::string_view(c.closer).size()));
        // Takes the first place where the name occurs, so the name in a new row must not also
        // occur earlier in its header. For MACRO FUNCTION Twice(x) the place is 15 and the range
        // ends at 20.
        const std::size_t at = std::string_view(c.header).find(c.name);
        EXPECT_EQ(symbols[0]["selectionRange"],
                  Range(0, at, 0, at + std::string_view(c.name).size()))
            << c.header;
    }
}

TEST(LspSymbols, MethodsAndPropertiesNestInTheirClass) {
    const std::string text = "CLASS Shape\n"
                             "INTERFACE IShape\n"
                             "INHERIT IUNKNOWN\n"
                             "METHOD Area() AS DOUBLE\n"
                             "END METHOD\n"
                             "PROPERTY GET Name() AS STRING\n"
                             "END PROPERTY\n"
                             "END INTERFACE\n"
                             "END CLASS\n"
                             "SUB After\n"
                             "END SUB\n";
    const json symbols = Ask("textDocument/documentSymbol", text);
    // After is a second symbol at the top level, which holds only if END CLASS has closed Shape.
    // Otherwise it would be nested in the class.
    ASSERT_EQ(symbols.size(), 2u) << symbols.dump();
    EXPECT_EQ(symbols[0]["name"], "Shape");
    EXPECT_EQ(symbols[1]["name"], "After");
    ASSERT_EQ(symbols[0]["children"].size(), 1u);
    const json& shape = symbols[0]["children"][0];
    EXPECT_EQ(shape["name"], "IShape");
    // Two children and not three: the INHERIT line makes no symbol. Of PROPERTY GET Name just Name
    // is the name. Kind 6 is a method, 7 a property.
    ASSERT_EQ(shape["children"].size(), 2u);
    EXPECT_EQ(shape["children"][0]["name"], "Area");
    EXPECT_EQ(shape["children"][0]["kind"], 6);
    EXPECT_EQ(shape["children"][1]["name"], "Name");
    EXPECT_EQ(shape["children"][1]["kind"], 7);
}

// The text is split after \xBC because a hex escape takes in all hex digits that follow, and the b
// and e of "ber" are such digits. The name starts at column 4 and has four UTF-16 units but five
// bytes, so it ends at 8 or 9. The closing line ends at 11 or 12, as its trailing comment belongs
// to the range.
TEST(LspSymbols, ColumnsCountUtf16UnitsOrBytes) {
    // ü is two bytes and one UTF-16 unit.
    const std::string text = "SUB \xC3\xBC"
                             "ber\nEND SUB ' \xC3\xBC\n";
    const json utf16 = Ask("textDocument/documentSymbol", text);
    EXPECT_EQ(utf16[0]["selectionRange"], Range(0, 4, 0, 8));
    EXPECT_EQ(utf16[0]["range"], Range(0, 0, 1, 11));
    const json utf8 = Ask("textDocument/documentSymbol", text, true);
    EXPECT_EQ(utf8[0]["selectionRange"], Range(0, 4, 0, 9));
    EXPECT_EQ(utf8[0]["range"], Range(0, 0, 1, 12));
}

TEST(LspSymbols, TheNameOfAnIndentedHeaderIsFoundWhereItStands) {
    // Indentation counts; so does the lone CR of the first line (a line break to the protocol
    // only) and the ü of the method's name, one UTF-16 unit of two bytes.
    const std::string text = "' a\rb\n  \t CLASS Shape\n    METHOD \xC3\xBC()\n"
                             "    END METHOD\nEND CLASS\n";
    const json symbols = Ask("textDocument/documentSymbol", text);
    ASSERT_EQ(symbols.size(), 1u) << symbols.dump();
    EXPECT_EQ(symbols[0]["selectionRange"], Range(2, 10, 2, 15));
    EXPECT_EQ(symbols[0]["range"], Range(2, 0, 5, 9));
    ASSERT_EQ(symbols[0]["children"].size(), 1u);
    EXPECT_EQ(symbols[0]["children"][0]["selectionRange"], Range(3, 11, 3, 12));
    const json utf8 = Ask("textDocument/documentSymbol", text, true);
    EXPECT_EQ(utf8[0]["children"][0]["selectionRange"], Range(3, 11, 3, 13));
    // The class folds from 2 to the line before END CLASS. The method gives no range: its closer
    // is on the very next line, so there would be nothing to hide.
    EXPECT_EQ(Ask("textDocument/foldingRange", text),
              json::parse(R"([{"startLine":2,"endLine":4}])"));
}

TEST(LspFolding, BlocksToTheLineBeforeTheirCloserAndCommentRuns) {
    const std::string text = "' one\n"          // 0
                             "' two\n"          // 1
                             "SUB Main\n"       // 2
                             "IF a THEN\n"      // 3
                             "FOR i = 1 TO 2\n" // 4
                             "x\n"              // 5
                             "NEXT\n"           // 6
                             "END IF\n"         // 7
                             "#IF 1\n"          // 8
                             "y\n"              // 9
                             "#ENDIF\n"         // 10
                             "END SUB\n"        // 11
                             "' alone\n"        // 12
                             "DO\n"             // 13
                             "z\n";             // 14: the DO is never closed
    const json expected = json::array({
        {{"startLine", 2}, {"endLine", 10}},
        {{"startLine", 3}, {"endLine", 6}},
        {{"startLine", 4}, {"endLine", 5}},
        {{"startLine", 8}, {"endLine", 9}},
        {{"startLine", 13}, {"endLine", 14}},
        {{"startLine", 0}, {"endLine", 1}, {"kind", "comment"}},
    });
    EXPECT_EQ(Ask("textDocument/foldingRange", text), expected);
}

// Headers that stand on one line or indented, each with its line endings and its encodings: the
// name, the symbol's kind and the ranges, the symbol nested where it stands.
TEST(LspSymbols, OneLineAndIndentedHeaders) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> path; // names from the outermost symbol to the one looked at
        int kind;
        std::size_t line;
        std::size_t first, last; // the name's characters in UTF-16 units
        std::size_t lastUtf8;    // and in bytes
        std::size_t endLine;     // the symbol's last line
    } cases[] = {
        {"an indented class method",
         {"CLASS Counter", "  CLASS METHOD Reset()", "  END METHOD", "END CLASS"},
         {"Counter", "Reset"},
         6,
         1,
         15,
         20,
         20,
         2},
        {"a one-line macro",
         {"' lone\rCR", "MACRO mMax(a, b) = IIF(a > b, a, b)"},
         {"mMax"},
         12,
         2,
         6,
         10,
         10,
         2},
        {"a one-line macro function with a non-ASCII name",
         {"MACRO FUNCTION m\xC3\xBC(x) = (x) * 2", "SUB Main", "END SUB"},
         {"m\xC3\xBC"},
         12,
         0,
         15,
         17,
         18,
         0},
        {"a method declared in an interface",
         {"INTERFACE IShape $IID", "  INHERIT IUNKNOWN", "  METHOD Area() AS DOUBLE",
          "  PROPERTY GET Name() AS STRING", "END INTERFACE"},
         {"IShape", "Area"},
         6,
         2,
         9,
         13,
         13,
         2},
        {"a property declared in an interface",
         {"INTERFACE IShape $IID", "  INHERIT IUNKNOWN", "  METHOD Area() AS DOUBLE",
          "  PROPERTY GET Name() AS STRING", "END INTERFACE"},
         {"IShape", "Name"},
         7,
         3,
         15,
         19,
         19,
         3},
    };
    // Each row runs four times, with two line endings and two encodings, and the expected lines
    // and columns are the same for both line endings.
    for (const auto& c : cases)
        for (const char* eol : {"\n", "\r\n"})
            for (const bool utf8 : {false, true}) {
                // Names the combination in a failure message, since the line of the failed check
                // is the same for all of them.
                SCOPED_TRACE(std::string(c.what) + (utf8 ? " utf-8" : " utf-16") +
                             (eol[0] == '\r' ? " CR LF" : " LF"));
                std::string text;
                for (const std::string& line : c.lines) text += line + eol;
                json level = Ask("textDocument/documentSymbol", text, utf8);
                json symbol;
                for (const std::string& name : c.path) {
                    const auto found = std::find_if(level.begin(), level.end(), [&](const json& s) {
                        return s["name"] == name;
                    });
                    ASSERT_NE(found, level.end()) << level.dump();
                    // The copy has to be made before level is assigned on the next line, because
                    // found points into level and is no longer valid after that.
                    symbol = *found;
                    // Goes one level down for the next name of the path. As symbol is not const, a
                    // missing children key gives null here and no error, which does no harm at the
                    // end of the path.
                    level = symbol["children"];
                }
                EXPECT_EQ(symbol["kind"], c.kind);
                EXPECT_EQ(symbol["selectionRange"],
                          Range(c.line, c.first, c.line, utf8 ? c.lastUtf8 : c.last));
                EXPECT_EQ(symbol["range"]["start"]["line"], c.line);
                EXPECT_EQ(symbol["range"]["end"]["line"], c.endLine);
            }
}

// One stack for diagnostics and folding, as a programmer meets it: the FOR is cut off at the ELSE,
// so the NEXT after it closes nothing. The diagnostics say so and the folding ranges agree: the FOR
// folds no lines, the IF folds to the line before its END IF.
TEST(LspOutline, DiagnosticsAndFoldingSeeTheSameBlocks) {
    const std::string text =
        "SUB a\nIF x THEN\nFOR i = 1 TO 3\nELSE\ny = 2\nNEXT\nEND IF\nEND SUB\nEND IF\n";
    EXPECT_EQ(Ask("textDocument/foldingRange", text),
              json::parse(R"([{"startLine":0,"endLine":6},{"startLine":1,"endLine":5}])"));
    LspClient client;
    client.Initialize();
    client.Open(kUri, text);
    // Has to come after Open and before Take, so that the diagnostics of this text are among the
    // messages collected below.
    client.server().PublishPendingDiagnostics();
    std::vector<std::pair<int, std::string>> diagnostics;
    for (const json& m : client.Take())
        if (m.value("method", "") == "textDocument/publishDiagnostics")
            for (const json& d : m["params"]["diagnostics"])
                diagnostics.emplace_back(d["range"]["start"]["line"].get<int>(),
                                         d["message"].get<std::string>().substr(0, 24));
    EXPECT_EQ(diagnostics,
              (std::vector<std::pair<int, std::string>>{{2, "FOR at line 3 is still o"},
                                                        {5, "NEXT at line 6 closes no"},
                                                        {8, "END IF at line 9 closes "}}));
}

// The document is never opened here, so its URI is unknown to the server, and both methods must
// answer with an error and not with an empty list.
TEST(LspOutline, UnknownDocumentsGetTheProtocolsError) {
    for (const char* method : {"textDocument/documentSymbol", "textDocument/foldingRange"}) {
        LspClient client;
        client.Initialize();
        EXPECT_EQ(client.Request(method, {{"textDocument", {{"uri", kUri}}}})["error"]["code"],
                  -32602);
    }
}

} // namespace
