// Quote and UnQuote on the real editor: the lines touched, the selection afterwards, one undo
// step per command, and UnQuote undoing Quote.
#include "EditorFixture.h"

#include "editor/SciBlockComment.h"

#include <QTest>
#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

// Lets one table hold cases for both commands; Run turns the value into the matching call.
enum class Command { Quote, UnQuote };

struct Case {
    const char* name;
    Command command;
    std::string doc;
    sptr_t anchor, caret;
    std::string expected;
    sptr_t anchorAfter, caretAfter;
};

// The number of Undo steps that bring the document back to before.
int UndoStepsBackTo(SciHandle sci, const std::string& before) {
    // Undoes everything, so the caller finds the document in its oldest state and must check the
    // command's own result first. The limit of 1000 ends the loop if the history never runs out.
    int steps = 0;
    while (SCI_CanUndo(sci) && steps < 1000) {
        SCI_Undo(sci);
        ++steps;
    }
    EXPECT_EQ(SCI_GetText(sci), before);
    return steps;
}

class SciBlockCommentTest : public EditorTest {
  protected:
    void Run(Command command) {
        if (command == Command::Quote)
            SCI_BlockComment(sci);
        else
            SCI_BlockUncomment(sci);
    }
};

TEST_F(SciBlockCommentTest, LinesSelectionAndUndoSteps) {
    // Quote on "abc\r\ndef\r\ngh" with 2 to 7 selected: the anchor stays at 2, while the caret
    // passes two new apostrophes and lands on 9. A selection ending at column 0 leaves that last
    // line out. UnQuote on "a\r\n'b\r\n" with the caret at 3: one back would be 2, between CR and
    // LF, so it goes to 1. A backward selection comes out forward, as 6, 0 becoming 0, 8 shows.
    const Case cases[] = {
        {"caret only: that line, caret one on", Command::Quote, "x=1\r\ny=2\r\n", 6, 6,
         "x=1\r\n'y=2\r\n", 7, 7},
        {"caret on a blank line: nothing", Command::Quote, "x\r\n  \r\ny", 4, 4, "x\r\n  \r\ny", 4,
         4},
        {"whole lines ending at column 0", Command::Quote, "a\r\nb\r\nc\r\nd\r\n", 0, 6,
         "'a\r\n'b\r\nc\r\nd\r\n", 0, 8},
        {"the same selected backwards", Command::Quote, "a\r\nb\r\nc\r\nd\r\n", 6, 0,
         "'a\r\n'b\r\nc\r\nd\r\n", 0, 8},
        {"empty selection at a line start", Command::Quote, "a\r\nb\r\n", 3, 3, "a\r\n'b\r\n", 4,
         4},
        {"partial first line: whole line, anchor stays", Command::Quote, "abc\r\ndef\r\ngh", 2, 7,
         "'abc\r\n'def\r\ngh", 2, 9},
        {"blank lines never touched", Command::Quote, "a\r\n\r\n \t\r\n  b", 0, 12,
         "'a\r\n\r\n \t\r\n'  b", 0, 14},
        {"already quoted: a second apostrophe", Command::Quote, "'x\n", 0, 0, "''x\n", 1, 1},
        {"mixed indentation kept behind the apostrophe", Command::Quote, "\t  x\r\n", 1, 1,
         "'\t  x\r\n", 2, 2},
        {"last line without a line break", Command::Quote, "a\r\nb", 4, 4, "a\r\n'b", 5, 5},
        {"LF lines", Command::Quote, "a\nb\nc\n", 0, 4, "'a\n'b\nc\n", 0, 6},
        {"unquote whole lines", Command::UnQuote, "'a\r\n'b\r\nc\r\n", 0, 8, "a\r\nb\r\nc\r\n", 0,
         6},
        {"unquote: two apostrophes lose one", Command::UnQuote, "''x\r\n", 3, 3, "'x\r\n", 2, 2},
        {"unquote: mixed indentation stays", Command::UnQuote, "\t  ' x\r\n", 6, 6, "\t   x\r\n", 5,
         5},
        {"unquote: REM and trailing comments stay", Command::UnQuote,
         "REM a\r\nx = 1 ' b\r\n  \r\n", 0, 20, "REM a\r\nx = 1 ' b\r\n  \r\n", 0, 20},
        {"unquote: caret at the start of a quoted line", Command::UnQuote, "a\n'b\n", 2, 2,
         "a\nb\n", 1, 1},
        {"unquote: caret at a CR LF line start, to the previous line's end", Command::UnQuote,
         "a\r\n'b\r\n", 3, 3, "a\r\nb\r\n", 1, 1},
        {"unquote: caret at the very start", Command::UnQuote, "'a\r\n", 0, 0, "a\r\n", 0, 0},
        {"unquote: anchor at the end of the line, back onto its CR", Command::UnQuote,
         "'a\r\nb\r\n", 2, 5, "a\r\nb\r\n", 1, 4},
        {"unquote: the same selected backwards", Command::UnQuote, "'a\r\nb\r\n", 5, 2,
         "a\r\nb\r\n", 1, 4},
        {"unquote: anchor at a line end, every line quoted", Command::UnQuote, "'a\r\n'b\r\n", 2, 8,
         "a\r\nb\r\n", 1, 6},
        {"quote: anchor at a line end stays in the line", Command::Quote, "a\r\nb\r\n", 1, 4,
         "'a\r\n'b\r\n", 1, 6},
        {"unquote: last line without a line break", Command::UnQuote, "a\r\n  'b", 5, 5, "a\r\n  b",
         4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Load empties the undo history, so the steps counted below belong to the command alone.
        Load(c.doc);
        SCI_SetSel(sci, c.anchor, c.caret);
        Run(c.command);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(SCI_GetAnchor(sci), c.anchorAfter);
        EXPECT_EQ(SCI_GetCurrentPos(sci), c.caretAfter);
        EXPECT_EQ(UndoStepsBackTo(sci, c.doc), c.doc == c.expected ? 0 : 1)
            << "one undo step for the whole command";
        // The document is already undone here, so these are the positions that Undo restored,
        // direction included: the backward case returns to 6, 0 although Quote had left 0, 8.
        if (c.doc != c.expected) {
            EXPECT_EQ(SCI_GetAnchor(sci), c.anchor) << "Undo gives back the selection";
            EXPECT_EQ(SCI_GetCurrentPos(sci), c.caret);
        }
    }
}

// What a user does: select from the end of a quoted line into the next, UnQuote, type over
// the selection. The line break stays whole.
TEST_F(SciBlockCommentTest, TypingOverTheSelectionAfterUnQuoteKeepsTheLineBreak) {
    Load("'a\r\nb\r\n");
    QTest::keyClick(sci, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(sci, Qt::Key_End);
    // The next line holds one character, so the caret stops at its end and the selection runs from
    // 2 to 5.
    QTest::keyClick(sci, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(SCI_GetSelText(sci), "\r\nb");
    SCI_BlockUncomment(sci);
    // UnQuote has moved the selection to 1 to 4, which is "\r\nb" again. An anchor left at 2 would
    // sit between CR and LF, and typing would leave a lone CR behind.
    QTest::keyClick(sci, Qt::Key_Q);
    EXPECT_EQ(Text(), "aq\r\n");
}

TEST_F(SciBlockCommentTest, UnQuoteGivesBackWhatQuoteChanged) {
    // Between them: CR LF and LF breaks, blank lines, lines already quoted, and last lines without
    // a break. The quoted "'b" becomes "''b" and must lose just one apostrophe.
    const std::string docs[] = {
        "SUB a\r\n  x = 1\r\n\r\n\t' note\r\nEND SUB\r\n",
        "  a\n\n \n'b\nc",
        "x",
    };
    for (const std::string& doc : docs) {
        SCOPED_TRACE(doc);
        Load(doc);
        SCI_SetSel(sci, 0, SCI_GetLength(sci));
        SCI_BlockComment(sci);
        // Without this check the test would also pass if both commands did nothing.
        EXPECT_NE(Text(), doc);
        // Works on the selection Quote left, with no new SCI_SetSel, so that selection must still
        // cover every changed line.
        SCI_BlockUncomment(sci);
        EXPECT_EQ(Text(), doc);
        EXPECT_EQ(SCI_GetSelectionStart(sci), 0);
        EXPECT_EQ(SCI_GetSelectionEnd(sci), SCI_GetLength(sci)) << "still every line selected";
    }
}

TEST_F(SciBlockCommentTest, ACollapsedBlockOpensBeforeItsLinesChange) {
    InitializeSci(sci);
    SCI_Send(sci, Sci::SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold"),
             reinterpret_cast<sptr_t>("1"));
    Load("SUB a\r\n  x = 1\r\nEND SUB\r\n");
    // Fold levels come from the lexer's pass over the text; running it from 0 to -1, the
    // document's end, puts them in place before they are read.
    SCI_Colourise(sci, 0, -1);
    ASSERT_NE(SCI_Send(sci, Sci::SCI_GETFOLDLEVEL, 0) & Sci::SC_FOLDLEVELHEADERFLAG, 0)
        << "the lexer folds SUB blocks";
    SCI_Send(sci, Sci::SCI_TOGGLEFOLD, 0);
    ASSERT_EQ(SCI_Send(sci, Sci::SCI_GETFOLDEXPANDED, 0), 0);
    SCI_SetSel(sci, 0, SCI_GetLength(sci));
    SCI_BlockComment(sci);
    EXPECT_NE(SCI_Send(sci, Sci::SCI_GETFOLDEXPANDED, 0), 0);
    // The lines that were folded away are quoted like the visible one.
    EXPECT_EQ(Text(), "'SUB a\r\n'  x = 1\r\n'END SUB\r\n");
}

// There is no state to compare afterwards: the test passes when all three calls return.
TEST_F(SciBlockCommentTest, NoEditorDoesNothing) {
    SCI_BlockComment(nullptr);
    SCI_BlockUncomment(nullptr);
    SCIP_BlockComment(SciDirect{});
}

} // namespace
