#include <gtest/gtest.h>

#include "tests/format/FormatTestSupport.h"

namespace {

TEST(FormatPass, WorkedExample) {
    VerifyFormat(Join({"' demo", "FUNCTION Main() AS LONG", "   IF a AND _", "         b THEN",
                       "      x = 1   '   set", "   END IF", "", "END FUNCTION"}),
                 Join({"' demo", "FUNCTION Main() AS LONG", "IF a AND _", "b THEN",
                       "x = 1   '   set", "END IF", "", "", "END FUNCTION"}));
}

TEST(FormatPass, BlankLineRuns) {
    const auto code = Join({"a", "", "", "", "b"});
    FormatOptions o;
    VerifyFormat(Join({"a", "", "b"}), code, o);
    o.maxB = 0;
    VerifyFormat(Join({"a", "b"}), code, o);
    o.maxB = -2; // acts as 0
    VerifyFormat(Join({"a", "b"}), code, o);
    o.maxB = 3;
    VerifyFormat(Join({"a", "", "b"}), Join({"a", "", "b"}), o);
}

TEST(FormatPass, ProcedureStartsGetExactlyProcBBlankLines) {
    VerifyFormat(Join({"SUB a", "END SUB", "", "", "SUB b", "END SUB"}),
                 Join({"SUB a", "END SUB", "SUB b", "END SUB"}));
    VerifyFormat(Join({"SUB a", "END SUB", "", "", "SUB b", "END SUB"}),
                 Join({"SUB a", "END SUB", "", "", "", "", "", "SUB b", "END SUB"}));
    FormatOptions o;
    o.procB = -1;
    VerifyFormat(Join({"END SUB", "SUB b"}), Join({"END SUB", "", "SUB b"}), o);
    // the blank lines go before the comment directly above the procedure
    VerifyFormat(Join({"x = 1", "", "", "' Main entry", "SUB Main"}),
                 Join({"x = 1", "", "' Main entry", "SUB Main"}));
}

TEST(FormatPass, InterfaceDeclarationMembersAreProcedureStarts) {
    VerifyFormat(
        Join({"INTERFACE i", "", "", "   METHOD a", "", "", "   METHOD b", "END INTERFACE"}),
        Join({"INTERFACE i", "METHOD a", "METHOD b", "END INTERFACE"}));
}

TEST(FormatPass, DocumentStartLosesBlankLinesSelectionKeepsThem) {
    const auto code = Join({"", "", "SUB Main", "END SUB"});
    VerifyFormat(Join({"SUB Main", "END SUB"}), code);
    EXPECT_EQ(Join({"", "", "SUB Main", "END SUB"}),
              FormatText(Join({"SUB Main", "END SUB"}), {}, FormatMode::Selection, "\r\n"));
}

TEST(FormatPass, TrailingBlankLinesAndFinalBreak) {
    // management on: the empty last line is a trailing blank line
    VerifyFormat("a", "a\r\n");
    // management off: blank lines stay (emptied), the final break too
    VerifyFormat(Join({"a", "", ""}), Join({"a", "  \t", ""}), IndentOnly());
    // only blank lines
    VerifyFormat("", Join({"", "   ", "", ""}));
    VerifyFormat("", Join({"", "   ", "", ""}), IndentOnly());
}

TEST(FormatPass, BlankLineWithManagementOffKeepsContinuation) {
    VerifyFormat(Join({"x = a + _", "", "   b"}), Join({"x = a + _", "", "b"}), IndentOnly());
}

TEST(FormatPass, CommentsStandardisedOnlyWhenAsked) {
    FormatOptions o;
    VerifyFormat(Join({"x = 1 ' a", "'    b"}), Join({"x = 1 'a   ", "'    b   "}), o);
    o.StdComment = false;
    VerifyFormat(Join({"x = 1 'a", "'    b"}), Join({"x = 1 'a   ", "'    b   "}), o);
    o.StdComment = true;
    o.CommentPad = 3;
    VerifyFormat(Join({"'   a", "'   b", "'    c"}), Join({"'a", "' b", "'    c"}), o);
}

struct PassCase {
    std::string_view name;
    std::string code;
    std::string expected;
};

// An apostrophe inside a REM comment is comment text: comment standardisation leaves the line as
// written, and the indentation rules see it as always (up to its first apostrophe).
TEST(FormatPass, ApostrophesInsideRemCommentsStay) {
    const PassCase cases[] = {
        {"at the start", Join({"SUB a", "REM PowerBasic's  way", "END SUB"}),
         Join({"SUB a", "   REM PowerBasic's  way", "END SUB"})},
        {"lower case", Join({"rem it's"}), Join({"rem it's"})},
        {"TAB after REM", Join({"Rem\tit's"}), Join({"Rem\tit's"})},
        {"after a colon", Join({"x = 1:REM it's", "y = 2 :  rem it's"}),
         Join({"x = 1:REM it's", "y = 2 :  rem it's"})},
        {"colon inside a string", Join({"PRINT \"a:REM b\" 'it's"}),
         Join({"PRINT \"a:REM b\" ' it's"})},
        {"REMARK is a word of its own", Join({"REMARK it's"}), Join({"REMARK it' s"})},
        {"REM inside a word", Join({"x = PREM 'it's"}), Join({"x = PREM ' it's"})},
        {"REM as comment text", Join({"'REM it's"}), Join({"' REM it's"})},
        // A REM line ending in "_": an apostrophe before the "_" ends the test text there, so
        // only the line without one continues the statement, as always.
        {"REM line ending in _ with an apostrophe", Join({"REM it's _", "x = 1"}),
         Join({"REM it's _", "x = 1"})},
        {"REM line ending in _", Join({"REM it is _", "x = 1"}), Join({"REM it is _", "   x = 1"})},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        VerifyFormat(c.expected, c.code);
    }
}

// The pad after the apostrophe is written only when comment text follows it.
TEST(FormatPass, ALoneApostropheEndsTheLine) {
    FormatOptions pad3;
    pad3.CommentPad = 3;
    VerifyFormat(Join({"'", "x = 1 '", "'", "' a"}), Join({"'", "x = 1 '", "'  \t ", "'a"}));
    VerifyFormat(Join({"'", "x = 1 '", "'   a"}), Join({"'  ", "x = 1 '", "'a"}), pad3);
}

TEST(FormatPass, TabsBecomeSpacesExceptInsideStrings) {
    VerifyFormat(Join({"SUB a", "   x = \"a\tb\" '\tc\td", "END SUB"}),
                 Join({"SUB a", "\tx\t=\t\"a\tb\"\t'\tc\td", "END SUB"}), IndentOnly());
    // the quote state is per line and a comment apostrophe ends it
    VerifyFormat(Join({"x = 1 '\t\"", "y = 2"}), Join({"x\t= 1 '\t\"", "y =\t2"}), IndentOnly());
}

TEST(FormatPass, EmptyTextStaysEmpty) {
    EXPECT_EQ("", FormatDocument("", {}));
    EXPECT_EQ("", FormatText("", {}, FormatMode::Selection, "\r\n"));
}

// Line ending: CR LF or a lone LF breaks a line; the document's line ending joins the output.
TEST(LineEndings, DocumentLineEnding) {
    EXPECT_EQ("\r\n", DocumentLineEnding(""));
    EXPECT_EQ("\r\n", DocumentLineEnding("abc"));
    EXPECT_EQ("\r\n", DocumentLineEnding("a\nb\r\nc"));
    EXPECT_EQ("\n", DocumentLineEnding("a\nb\n"));
    EXPECT_EQ("\r\n", DocumentLineEnding("a\rb")); // a lone CR is no break
    // callers keep the result after the document is gone
    const std::string document = "a\nb";
    const auto eol = DocumentLineEnding(document);
    EXPECT_TRUE(eol.data() < document.data() || eol.data() >= document.data() + document.size());
}

TEST(LineEndings, SplitLineSpans) {
    const auto spans = SplitLineSpans("a\r\nbc\n\rd\r");
    ASSERT_EQ(3u, spans.size());
    EXPECT_EQ(0u, spans[0].begin);
    EXPECT_EQ(1u, spans[0].end);
    EXPECT_EQ(3u, spans[1].begin);
    EXPECT_EQ(5u, spans[1].end);
    EXPECT_EQ(6u, spans[2].begin);
    EXPECT_EQ(9u, spans[2].end); // "\rd\r": lone CRs stay in the line
    EXPECT_EQ(1u, SplitLineSpans("").size());
    EXPECT_EQ(2u, SplitLineSpans("x\n").size());
}

TEST(LineEndings, LfDocumentsAreFormatted) {
    VerifyFormat("SUB a\n   x\nEND SUB", "SUB a\nx\nEND SUB\n");
    VerifyFormat("SUB a\n   x\n\nEND SUB", "SUB a\nx\n\n\nEND SUB", FormatOptions{});
}

TEST(LineEndings, MixedDocumentsJoinWithCrLf) {
    VerifyFormat("SUB a\r\n   x\r\nEND SUB", "SUB a\nx\r\nEND SUB");
}

TEST(LineEndings, LfDocumentLosesCrAtLineEnds) {
    // a CR left at the end of the selection would join the LF after it into a CR LF
    EXPECT_EQ("SUB a\n   x", FormatText("SUB a\nx \r", IndentOnly(), FormatMode::Selection, "\n"));
    // in a CR LF document a lone CR is ordinary text
    EXPECT_EQ(Join({"x \r"}), FormatText("x \r", IndentOnly(), FormatMode::Selection, "\r\n"));
}

// A look-ahead for a continued IF sees each line as the pass does: in an LF document CR bytes at
// a line's end go, also between blanks, so the first Format already gives the stable result.
TEST(LineEndings, LoneCrBesideAContinuationIsTrimmedByTheLookAheadToo) {
    VerifyFormat("IF _\n   GOTO", "IF _\nGOTO\r ");
    VerifyFormat("IF _\n   D _\n   GOTO", "IF _\nD _\r \nGOTO");
}

TEST(LineEndings, LeadingBlankLinesOfLfDocument) {
    VerifyFormat("SUB a\nEND SUB", "\n\n  \nSUB a\nEND SUB\n");
}

TEST(FormatPass, NulBytesPassThrough) {
    const std::string code("SUB a\r\nx = \"\0\"\r\nEND SUB", 23);
    const std::string expected("SUB a\r\n   x = \"\0\"\r\nEND SUB", 26);
    VerifyFormat(expected, code);
}

} // namespace
