// Properties over fixtures and generated documents: formatting is stable, and it changes
// nothing but white space.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "format/TestText.h"
#include "tests/format/FormatTestSupport.h"
#include "tests/format/LocalityProperties.h"

namespace fs = std::filesystem;

namespace {

const char* const kStatements[] = {
    "SUB Main",
    "END SUB",
    "FUNCTION f(a AS LONG) AS LONG",
    "FUNCTION = a",
    "END FUNCTION",
    "CALLBACK FUNCTION cb",
    "THREAD FUNCTION t(BYVAL p AS LONG) AS LONG",
    "MACRO m",
    "END MACRO",
    "macro one = 1",
    "TYPE t",
    "END TYPE",
    "UNION u",
    "END UNION",
    "ENUM e",
    "END ENUM",
    "next AS LONG",
    "IF a THEN",
    "If a Then b = 1",
    "ELSEIF b THEN",
    "ELSE",
    "END IF",
    "IF a GOTO done",
    "FOR i = 1 TO 10",
    "NEXT i",
    "for j = 1 to 2 : next",
    "DO",
    "LOOP",
    "DO WHILE x",
    "LOOP UNTIL y",
    "x = 1 : LOOP",
    "EXIT LOOP",
    "WHILE a",
    "WEND",
    "SELECT CASE x",
    "CASE 1",
    "CASE ELSE",
    "END SELECT",
    "TRY",
    "CATCH",
    "FINALLY",
    "END TRY",
    "#IF %DEF(%UNICODE)",
    "#ELSEIF 1",
    "#ELSE",
    "#ENDIF",
    "CLASS c",
    "END CLASS",
    "CLASS METHOD Create",
    "INTERFACE i",
    "END INTERFACE",
    "METHOD m",
    "END METHOD",
    "PROPERTY GET p AS LONG",
    "END PROPERTY",
    "PROPERTY = 1",
    "PREFIX \"x\"",
    "END PREFIX",
    "FASTPROC fp",
    "END FASTPROC",
    "ASMDATA q",
    "END ASMDATA",
    "ErrHandler:",
    "x = a + b",
    "PRINT \"it's\"",
    "s = \"a\tb\"",
    "' a comment",
    "CALL Foo(1, 2)",
    "REM old",
    ":",
    "'\tF1\t&H70\thelp",
    "REM\tx\ty",
    "#PBFORMS BEGIN DIALOG %IDD_DIALOG1->->",
    "#PBFORMS END DIALOG",
    "x = 0 : FOR k = 1 TO 3",
    "CASE 2 : IF b THEN",
    "IF a THEN FOR k = 1 TO 3",
    "y = 1 : NEXT : NEXT",
    "type = %Side.Attacker",
    "select = 1",
};

const char* const kContinued[] = {"IF a AND _", "x = a + _", "FOR i = 1 TO _", "DO _",
                                  "IF b THEN _"};
const char* const kAfterContinued[] = {"b THEN", "b THEN c = 1", "3 : NEXT", ": LOOP", "c", "d _"};

std::string RandomCase(std::string_view s, std::mt19937& rng) {
    std::string out(s);
    const int mode = std::uniform_int_distribution<int>(0, 2)(rng);
    for (char& c : out) {
        if (mode == 1 && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (mode == 2 && (rng() & 1) && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

// A document of random statements with random indentation, blank runs, comments and line ends.
// A blank line never follows a continued line: the look-ahead of a continued IF, FOR or DO
// stops at a blank line, so a pass that drops that blank line (maxB 0) changes what the next
// pass sees. That case is pinned by UnstableBlankInsideContinuation below.
std::string GenerateDocument(std::mt19937& rng) {
    auto pick = [&](auto& list) {
        return std::string_view(
            list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(rng)]);
    };
    const std::string_view eol = (rng() % 3 == 0) ? "\n" : "\r\n";
    const char* const pads[] = {"", " ", "   ", "\t", " \t  ", "        "};
    std::string doc;
    const int count = std::uniform_int_distribution<int>(1, 80)(rng);
    bool continued = false;
    for (int i = 0; i < count; ++i) {
        std::string line;
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (!continued && kind == 0) {
            line = std::string(pick(pads)); // blank line, maybe with blanks
        } else if (kind == 1) {
            line = std::string(pick(pads)) + RandomCase(pick(kContinued), rng);
        } else {
            line = std::string(pick(pads)) +
                   RandomCase(continued ? pick(kAfterContinued) : pick(kStatements), rng);
            if (rng() % 4 == 0)
                line += std::string(pick(pads)) + "'" + std::string(pick(pads)) + "note";
        }
        line += pick(pads);
        continued = IsContinued(NormalizeLine(line));
        if (i > 0) doc += eol;
        doc += line;
    }
    if (rng() % 2) doc += eol;
    return doc;
}

std::vector<std::string> Documents() {
    std::vector<std::string> docs;
    for (const auto& entry : fs::directory_iterator(ZORVANE_GOLDEN_DIR))
        docs.push_back(ReadBytes(entry.path()));
    if (fs::exists(ZORVANE_SAMPLE)) docs.push_back(ReadBytes(ZORVANE_SAMPLE));
    std::mt19937 rng(20261222);
    for (int i = 0; i < 400; ++i) {
        docs.push_back(GenerateDocument(rng));
        EXPECT_FALSE(properties::HasBlankInsideContinuedStatement(docs.back(),
                                                                  DocumentLineEnding(docs.back())));
    }
    return docs;
}

std::vector<FormatOptions> OptionSets() {
    std::vector<FormatOptions> sets(6);
    sets[1].ManageBlankLines = false;
    sets[2].maxB = 0;
    sets[2].procB = 0;
    sets[3].IndentSize = 0;
    sets[3].CommentPad = 0;
    sets[4].StdComment = false;
    sets[5].IndentSize = 8;
    sets[5].maxB = 5;
    sets[5].procB = 5;
    sets[5].CommentPad = 5;
    return sets;
}

TEST(Properties, FormattingTwiceEqualsFormattingOnce) {
    const auto docs = Documents();
    const auto sets = OptionSets();
    for (std::size_t d = 0; d < docs.size(); ++d)
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const std::string once = FormatDocument(docs[d], sets[s]);
            ASSERT_EQ(once, FormatDocument(once, sets[s]))
                << "document " << d << ", options " << s << ":\n"
                << docs[d];
        }
}

TEST(Properties, FormattingChangesOnlyWhiteSpace) {
    const auto docs = Documents();
    const auto sets = OptionSets();
    for (std::size_t d = 0; d < docs.size(); ++d)
        for (std::size_t s = 0; s < sets.size(); ++s)
            ASSERT_EQ(NonBlank(docs[d]), NonBlank(FormatDocument(docs[d], sets[s])))
                << "document " << d << ", options " << s;
}

// Beyond white space: every line keeps its letters, strings and comments (but for the spacing
// after the apostrophe), indentation is spaces in steps of the indent size, and the blank lines
// follow the settings.
TEST(Properties, FormattingKeepsEachLinesTextAndTheBlankLineRules) {
    const auto docs = Documents();
    const auto sets = OptionSets();
    for (std::size_t d = 0; d < docs.size(); ++d) {
        const auto eol = DocumentLineEnding(docs[d]);
        for (std::size_t s = 0; s < sets.size(); ++s)
            for (const FormatMode mode : {FormatMode::Document, FormatMode::Selection}) {
                const std::string out = FormatText(docs[d], sets[s], mode, eol);
                ASSERT_EQ(properties::CheckFormatResult(docs[d], out, sets[s], mode, eol), "")
                    << "document " << d << ", options " << s << ":\n"
                    << docs[d];
            }
    }
}

TEST(Properties, ARangeInContextIsTheSameLinesOfAWholeDocumentFormat) {
    const auto docs = Documents();
    const auto sets = OptionSets();
    for (std::size_t d = 0; d < docs.size(); ++d)
        for (std::size_t s = 0; s < sets.size(); ++s)
            ASSERT_EQ(properties::CheckInContextIsWholeDocument(docs[d], sets[s]), "")
                << "document " << d << ", options " << s << ":\n"
                << docs[d];
}

TEST(Properties, SelectionModeIsStableToo) {
    std::mt19937 rng(7);
    for (int i = 0; i < 100; ++i) {
        const std::string doc = GenerateDocument(rng);
        const auto eol = DocumentLineEnding(doc);
        const std::string once = FormatText(doc, {}, FormatMode::Selection, eol);
        ASSERT_EQ(once, FormatText(once, {}, FormatMode::Selection, eol)) << doc;
    }
}

// A blank line inside a continued IF ends the look-ahead, so the IF opens a block; when the
// pass drops that blank line (maxB 0), the next pass sees the whole statement and finds a
// one-line IF. The rules are kept as they are; this pins the behaviour.
TEST(Properties, UnstableBlankInsideContinuation) {
    FormatOptions o;
    o.maxB = 0;
    const auto code = Join({"IF a _", "", "b THEN c = 1", "d"});
    // The fuzz targets leave out exactly this kind of text from their stability check.
    EXPECT_TRUE(properties::HasBlankInsideContinuedStatement(code, "\r\n"));
    EXPECT_TRUE(properties::DropsEveryBlankLine(o));
    const std::string once = FormatDocument(code, o);
    EXPECT_EQ(Join({"IF a _", "      b THEN c = 1", "   d"}), once);
    EXPECT_EQ(Join({"IF a _", "   b THEN c = 1", "d"}), FormatDocument(once, o));
}

} // namespace

namespace {

// A misread stays where it is: the level never goes below 0, and a stray opener or closer in one
// procedure changes no line of another.
TEST(Properties, AMisreadStaysInItsProcedure) {
    const auto docs = Documents();
    const auto sets = OptionSets();
    std::uint32_t seed = 27;
    for (std::size_t d = 0; d < docs.size(); ++d) {
        for (const FormatOptions& options : sets)
            ASSERT_EQ(properties::CheckLevelNeverNegative(docs[d], options), "")
                << "document " << d;
        for (int round = 0; round < 8; ++round) {
            seed = seed * 1664525u + 1013904223u;
            ASSERT_EQ(properties::CheckMisreadStaysInItsProcedure(docs[d], seed >> 8), "")
                << "document " << d << ", seed " << (seed >> 8);
        }
    }
}

} // namespace
