// Which words are names, and which lines define them, within one document: each case asks for
// the definition of a word of its text and gets the place of another, or none.
#include "LspClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kUri = "file:///work/names.bas";

// The line and column of the n-th occurrence of needle (from 0).
json PositionOf(const std::string& text, const std::string& needle, int n) {
    std::size_t at = text.find(needle);
    for (int k = 0; k < n; ++k) at = text.find(needle, at + 1);
    EXPECT_NE(at, std::string::npos) << needle;
    const std::size_t line =
        static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    const std::size_t start =
        text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    return {{"line", line}, {"character", at - start}};
}

TEST(LspNames, WhatIsANameAndWhatDefinesIt) {
    const struct {
        const char* text;
        const char* word; // asked for at its last occurrence
        int defined;      // the occurrence that defines it, -1 for none, -2 for no name there
    } cases[] = {
        {"SUB Foo\nEND SUB\nx = &HFF + Foo\n", "Foo", 0},
        {"SUB Foo\nEND SUB\nx = &HFoo\n", "Foo", -2},
        {"SUB Foo\nEND SUB\ns = \"it's\" + Foo\n", "Foo", 0},
        {"SUB Foo\nEND SUB\nx = 1 ' Foo\n", "Foo", -2},
        {"SUB Foo\nEND SUB\nx = 1 : REM Foo\n", "Foo", -2},
        {"SUB Foo\nEND SUB\nREM Foo\n", "Foo", -2},
        {"%Limit = 1\ny = Limit\n", "Limit", -1},
        {"%Limit = 1\ny = %Limit\n", "%Limit", 0},
        {"$Name = \"x\": %Other = 2\ny = %Other\n", "%Other", 0},
        {"DIM g AS LONG\nSUB S\ng = 1\nEND SUB\n", "g", 0},
        {"SUB S\nDIM l AS LONG\nl = 1\nEND SUB\n", "l", -1},
        {"GLOBAL a, b() AS LONG, c AS STRING * 10\nx = c\n", "c", 0},
        {"GLOBAL a, b(1 TO 2, 3) AS LONG, c\nx = b(1, 3)\n", "b", 0},
        {"DECLARE FUNCTION Ext LIB \"k.dll\" ALIAS \"Ext\" (BYVAL x AS LONG) AS LONG\ny = Ext(1)\n",
         "Ext", 0},
        {"MACRO Twice(x) = x * 2\ny = Twice(3)\n", "Twice", 0},
        {"ENUM Colors\nRed\nEND ENUM\nDIM c AS Colors\n", "Colors", 0},
        {"TYPE Point\nx AS LONG\nEND TYPE\nDIM p AS Point\n", "Point", 0},
        {"FUNCTION Left2$(s AS STRING)\nEND FUNCTION\ny$ = Left2$(\"ab\")\n", "Left2$", 0},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        LspClient client;
        client.Initialize();
        client.Open(kUri, text);
        int count = 0;
        for (std::size_t at = text.find(c.word); at != std::string::npos;
             at = text.find(c.word, at + 1))
            ++count;
        const json answer = client
                                .Request("textDocument/definition",
                                         {{"textDocument", {{"uri", kUri}}},
                                          {"position", PositionOf(text, c.word, count - 1)}})
                                .at("result");
        if (c.defined == -2) {
            EXPECT_EQ(answer, nullptr) << c.text;
            continue;
        }
        if (c.defined == -1) {
            EXPECT_EQ(answer, json::array()) << c.text;
            continue;
        }
        ASSERT_EQ(answer.size(), 1u) << c.text << answer.dump();
        EXPECT_EQ(answer[0]["range"]["start"], PositionOf(text, c.word, c.defined)) << c.text;
    }
}

} // namespace
