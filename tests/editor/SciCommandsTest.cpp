// Format and Plain on the real editor: the selection or the whole document, written back in one
// undo step each, with the document's own line ending.
#include "EditorFixture.h"

#include "editor/SciCommands.h"

using namespace std::string_literals;

namespace {

class SciCommandsTest : public EditorTest {
  protected:
    // Runs command on doc with [anchor, caret) selected; checks the result, the caret (when
    // expectedCaret is given), that nothing is left selected, and that one Undo gives the
    // document back.
    template <typename Command>
    void Verify(Command command, const std::string& doc, sptr_t anchor, sptr_t caret,
                const std::string& expected, sptr_t expectedCaret = -1) {
        Load(doc);
        SCI_SetSel(sci, anchor, caret);
        command(sci);
        EXPECT_EQ(Text(), expected);
        if (expectedCaret >= 0) {
            EXPECT_EQ(SCI_GetCurrentPos(sci), expectedCaret);
        }
        EXPECT_EQ(SCI_GetCurrentPos(sci), SCI_GetAnchor(sci));
        ExpectOneUndoStepBackTo(doc);
    }
};

TEST_F(SciCommandsTest, SelectLinesWidensToWholeLines) {
    struct Case {
        std::string doc;
        sptr_t anchor, caret, start, end;
    };
    const Case cases[] = {
        {"aa\r\nbb\r\ncc\r\ndd", 1, 5, 0, 6},  // middle of line 0 to middle of line 1
        {"aa\r\nbb\r\ncc\r\ndd", 5, 1, 0, 6},  // the same, selected backwards
        {"aa\r\nbb\r\ncc\r\ndd", 4, 8, 4, 10}, // ends at a line start: that line joins
        {"aa\nbb\ncc", 1, 4, 0, 5},            // LF lines
        {"aa\r\nbb\r\ncc\r\ndd", 12, 14, 12, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor << "-" << c.caret);
        Load(c.doc);
        SCI_SetSel(sci, c.anchor, c.caret);
        SciSelectLines(sci);
        EXPECT_EQ(SCI_GetSelectionStart(sci), c.start);
        EXPECT_EQ(SCI_GetSelectionEnd(sci), c.end);
    }
}

TEST_F(SciCommandsTest, SelectLinesLeavesAnEmptySelectionAlone) {
    Load("aa\r\nbb");
    SCI_SetSel(sci, 5, 5);
    SciSelectLines(sci);
    EXPECT_EQ(SCI_GetAnchor(sci), 5);
    EXPECT_EQ(SCI_GetCurrentPos(sci), 5);
}

TEST_F(SciCommandsTest, FormatWholeDocument) {
    struct Case {
        std::string doc, expected;
    };
    const Case cases[] = {
        {"sub x\r\nprint 1\r\nend sub\r\n", "sub x\r\n   print 1\r\nend sub"},
        {"sub x\nprint 1\nend sub\n", "sub x\n   print 1\nend sub"},
        // NUL bytes are text like any other.
        {"sub x\r\nprint \"\0\"\r\nend sub"s, "sub x\r\n   print \"\0\"\r\nend sub"s},
        // TABs become spaces except inside a string literal.
        {"\tprint \"a\tb\"\t' c", "print \"a\tb\" ' c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        Verify(SciFormat, c.doc, 9, 9, c.expected, 9); // the caret keeps its line and column
    }
}

// A Format that changes one line in the middle of a large document rewrites only that line:
// an indicator laid over the whole text survives before and after it, one Undo takes the
// change back, and the caret's line and the first visible line stay.
TEST_F(SciCommandsTest, FormatRewritesOnlyTheLinesThatChange) {
    std::string doc;
    for (int i = 0; i < 3000; ++i)
        doc += (i == 1500 ? "  y = 1" : "x = " + std::to_string(i)) + "\r\n";
    doc += "end";
    Load(doc);
    window.resize(400, 300);
    sci->resize(400, 300);
    constexpr int kIndicator = 8;
    SCI_Send(sci, QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    SCI_Send(sci, QsciScintillaBase::SCI_INDICATORFILLRANGE, 0, SCI_GetLength(sci));
    const sptr_t caret = SCI_PositionFromLine(sci, 2000) + 3;
    SCI_SetSel(sci, caret, caret);
    SCI_SetFirstVisibleLine(sci, 1990);

    SciFormat(sci);
    std::string expected = doc;
    expected.erase(expected.find("  y = 1"), 2);
    ASSERT_EQ(Text(), expected);
    const auto marked = [&](sptr_t pos) {
        return (SCI_Send(sci, QsciScintillaBase::SCI_INDICATORALLONFOR, pos) & (1 << kIndicator)) !=
               0;
    };
    EXPECT_TRUE(marked(0));
    EXPECT_TRUE(marked(SCI_PositionFromLine(sci, 1499)));
    EXPECT_TRUE(marked(SCI_PositionFromLine(sci, 1501)));
    EXPECT_TRUE(marked(SCI_GetLength(sci) - 1));
    EXPECT_EQ(SCI_GetCurrentPos(sci), SCI_PositionFromLine(sci, 2000) + 3);
    EXPECT_EQ(SCI_GetFirstVisibleLine(sci), 1990);
    ExpectOneUndoStepBackTo(doc);
}

// The caret line past the end of a shorter result is clamped to the last line.
TEST_F(SciCommandsTest, FormatKeepsTheCaretLineClampedToTheNewText) {
    Load("a\r\n\r\n\r\n\r\nb\r\n\r\n\r\n");
    const sptr_t end = SCI_GetLength(sci);
    SCI_SetSel(sci, end, end);
    SciFormat(sci);
    ASSERT_EQ(Text(), "a\r\n\r\nb");
    EXPECT_EQ(SCI_LineFromPosition(sci, SCI_GetCurrentPos(sci)), 2);
}

TEST_F(SciCommandsTest, FormatSelectionFormatsTheTouchedLinesOnly) {
    const std::string doc = "sub a\r\nif x then\r\ny = 1\r\nend if\r\nend sub";
    // From inside line 1 to inside line 3: lines 1 to 3, formatted on their own.
    const std::string formatted = "sub a\r\nif x then\r\n   y = 1\r\nend if\r\nend sub";
    // The caret ends after the replaced lines.
    Verify(SciFormat, doc, 9, 26, formatted, 34);
}

TEST_F(SciCommandsTest, FormatSelectionJoinsWithTheWholeDocumentsLineEnding) {
    // The document holds a CR LF before the selection, so its line ending is CR LF, also for
    // selected lines that are split at LF.
    Verify(SciFormat, "a\r\nif x then\ny = 1\nend if", 4, 20,
           "a\r\nif x then\r\n   y = 1\r\nend if");
    Verify(SciFormat, "a\nif x then\ny = 1\nend if", 3, 19, "a\nif x then\n   y = 1\nend if");
}

TEST_F(SciCommandsTest, FormatOnAnEmptyDocumentDoesNothing) {
    SciFormat(sci);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(SCI_CanUndo(sci));
}

// Formatted text formats to itself: nothing is written, so the save point and the caret stay.
TEST_F(SciCommandsTest, FormatOfFormattedTextLeavesTheTextAlone) {
    for (const std::string doc : {"sub x\r\n   print 1\r\nend sub", "a\nb"}) {
        SCOPED_TRACE(doc);
        Load(doc);
        SCI_SetSavePoint(sci);
        SCI_SetSel(sci, 3, 3);
        SciFormat(sci);
        EXPECT_EQ(Text(), doc);
        EXPECT_FALSE(SCI_CanUndo(sci));
        EXPECT_FALSE(SCI_GetModify(sci));
        EXPECT_EQ(SCI_GetCurrentPos(sci), 3);
    }
}

TEST_F(SciCommandsTest, FormatReadsTheOptionsFromTheSettings) {
    AppSettings.IndentSize = 6;
    AppSettings.StdComment = 0;
    Verify(SciFormat, "sub x\r\nprint 1 'c\r\nend sub", 0, 0,
           "sub x\r\n      print 1 'c\r\nend sub");
}

TEST_F(SciCommandsTest, LeftJustify) {
    struct Case {
        std::string doc;
        sptr_t anchor, caret;
        std::string expected;
    };
    const Case cases[] = {
        // Whole document: leading spaces go, tabs and trailing spaces stay.
        {"  a\r\n\t b\r\n  \t c\r\n   \r\nd  ", 0, 0, "a\r\n\t b\r\n\t c\r\n\r\nd  "},
        {"  a\n  b\n", 0, 0, "a\nb\n"},
        // The selection is taken as it is, not widened.
        {"x   yy\r\n  z\r\n  w", 1, 12, "xyy\r\nz\r\n  w"},
        {"x   yy\n  z\n  w", 1, 10, "xyy\nz\n  w"},
        {"  a\r\n  \0b"s, 0, 0, "a\r\n\0b"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        Verify(SciLeftJustify, c.doc, c.anchor, c.caret, c.expected);
    }
}

TEST_F(SciCommandsTest, LeftJustifyOnAnEmptyDocumentChangesNothing) {
    SciLeftJustify(sci);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(SCI_CanUndo(sci));
}

TEST_F(SciCommandsTest, RemoveBlanks) {
    struct Case {
        std::string doc;
        sptr_t anchor, caret;
        std::string expected;
    };
    const Case cases[] = {
        {"a\r\n\r\n  \r\n\tb\r\n", 0, 0, "a\r\n\tb"},
        {"a\n\n \nb", 0, 0, "a\nb"},
        // Lines 1 to 4 selected (widened from the start of line 1 to the start of line 4):
        // the line break after line 4 stays.
        {"a\r\n\r\nb\r\n\r\n\r\nc", 3, 10, "a\r\nb\r\nc"},
        {"a\n\nb\n\n\nc", 2, 6, "a\nb\nc"},
        // A document without blank lines is still written back.
        {"a\r\nb", 0, 0, "a\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        Verify(SciRemoveBlanks, c.doc, c.anchor, c.caret, c.expected);
    }
}

TEST_F(SciCommandsTest, RemoveBlanksLeavesATextOfBlankLinesAlone) {
    for (const std::string doc : {"  \r\n\r\n ", "\n\n"}) {
        Load(doc);
        SciRemoveBlanks(sci);
        EXPECT_EQ(Text(), doc);
        EXPECT_FALSE(SCI_CanUndo(sci));
    }
    // Blank lines selected inside a document with text.
    Load("a\r\n\r\n  \r\nb");
    SCI_SetSel(sci, 3, 6);
    SciRemoveBlanks(sci);
    EXPECT_EQ(Text(), "a\r\n\r\n  \r\nb");
    EXPECT_FALSE(SCI_CanUndo(sci));
}

TEST_F(SciCommandsTest, PlainWithBlankRemovalIsOneUndoStep) {
    AppSettings.RemoveBlanks = 1;
    Load("  a\r\n\r\n  b\r\n");
    SciPlain(sci);
    EXPECT_EQ(Text(), "a\r\nb");
    ExpectOneUndoStepBackTo("  a\r\n\r\n  b\r\n");
}

TEST_F(SciCommandsTest, PlainWithoutBlankRemovalOnlyLeftJustifies) {
    AppSettings.RemoveBlanks = 0;
    Verify(SciPlain, "  a\r\n\r\n  b", 0, 0, "a\r\n\r\nb");
}

TEST_F(SciCommandsTest, PlainOnASelectionStaysInTheSelection) {
    // Both steps work on the selected lines: the blank lines before and after them stay.
    AppSettings.RemoveBlanks = 1;
    struct Case {
        std::string doc;
        sptr_t anchor, caret;
        std::string expected;
    };
    const std::string doc = "SUB a\r\n\r\n  x = 1\r\n\r\n  y = 2\r\n\r\nEND SUB";
    const Case cases[] = {
        // "  x = 1", "", "  y = 2"
        {doc, 9, 27, "SUB a\r\n\r\nx = 1\r\ny = 2\r\n\r\nEND SUB"},
        // the same lines with their last line break: the caret at the start of the next line
        {doc, 9, 29, "SUB a\r\n\r\nx = 1\r\ny = 2\r\n\r\nEND SUB"},
        // from the blank line before to the middle of the last line
        {doc, 7, 20, "SUB a\r\nx = 1\r\n  y = 2\r\n\r\nEND SUB"},
        // inside one line: nothing to remove there
        {doc, 13, 16, "SUB a\r\n\r\n  x = 1\r\n\r\n  y = 2\r\n\r\nEND SUB"},
        {doc, 9, 11, "SUB a\r\n\r\nx = 1\r\n\r\n  y = 2\r\n\r\nEND SUB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.substr(static_cast<std::size_t>(c.anchor),
                                  static_cast<std::size_t>(c.caret - c.anchor)));
        Load(c.doc);
        SCI_SetSel(sci, c.anchor, c.caret);
        SciPlain(sci);
        EXPECT_EQ(Text(), c.expected);
        if (Text() != c.doc) ExpectOneUndoStepBackTo(c.doc);
    }
}

TEST_F(SciCommandsTest, CommandsOnANullHandleDoNothing) {
    SciSelectLines(nullptr);
    SciFormat(nullptr);
    SciRemoveBlanks(nullptr);
    SciPlain(nullptr);
}

} // namespace
