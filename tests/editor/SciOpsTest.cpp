// The editor operations against the real component.
#include "EditorFixture.h"

using namespace std::string_literals;

namespace {

using SciOpsTest = EditorTest;

TEST_F(SciOpsTest, EmptyDocumentAndEmptySelectionReadAsEmpty) {
    EXPECT_EQ(SCI_GetText(sci), "");
    EXPECT_EQ(SCI_GetSelText(sci), "");
    EXPECT_EQ(SCIP_GetLine(SCI_GetDirect(sci), 0), "");

    Load("some text");
    SCI_SetSel(sci, 4, 4);
    EXPECT_EQ(SCI_GetSelText(sci), "");
}

TEST_F(SciOpsTest, NulBytesGoThroughEveryReaderAndWriter) {
    // The s suffix keeps the bytes behind the first NUL; a plain literal turned into a std::string
    // would end at "a". The eight bytes are a, NUL, b, CR, LF, NUL, c, NUL.
    const std::string doc = "a\0b\r\n\0c\0"s;
    SCI_SetText(sci, doc);
    EXPECT_EQ(SCI_GetLength(sci), 8);
    EXPECT_EQ(SCI_GetText(sci), doc);

    // Bytes 1 up to 6 hold NUL, b, CR, LF, NUL, so the selection both starts and ends with a NUL.
    // Replacing it leaves the "a" before and the "c" and NUL after.
    SCI_SetSel(sci, 1, 6);
    EXPECT_EQ(SCI_GetSelText(sci), "\0b\r\n\0"s);

    SCI_ReplaceSel(sci, "x\0y"s);
    EXPECT_EQ(SCI_GetText(sci), "ax\0yc\0"s);

    const SciDirect direct = SCI_GetDirect(sci);
    SCI_SetText(sci, "\0\r\n\0z"s);
    EXPECT_EQ(SCIP_GetLine(direct, 0), "\0\r\n"s);
    EXPECT_EQ(SCIP_GetLine(direct, 1), "\0z"s);
}

TEST_F(SciOpsTest, SetTextLeavesCaretAtStartAndIsOneUndoStep) {
    Load("old text\r\nsecond line");
    // A selection away from the start, so that the zeros expected below can only come from the new
    // text being set.
    SCI_SetSel(sci, 3, 12);
    SCI_SetText(sci, "new\r\ntext");
    EXPECT_EQ(Text(), "new\r\ntext");
    EXPECT_EQ(SCI_GetCurrentPos(sci), 0);
    EXPECT_EQ(SCI_GetAnchor(sci), 0);
    ExpectOneUndoStepBackTo("old text\r\nsecond line");
    // The check above has undone the change, so this redo has exactly that one step to bring back.
    SCI_Redo(sci);
    EXPECT_EQ(Text(), "new\r\ntext");
}

TEST_F(SciOpsTest, LoadTextReplacesEverythingWithNothingToUndo) {
    Load("old");
    // Typing gives the document an undo step, and the selection moves the caret off 0; the load
    // has to discard both.
    SCI_ReplaceSel(sci, "typed ");
    SCI_SetSel(sci, 2, 5);
    // The length is passed because of the NUL: 3 letters, NUL, CR, LF, 4 letters and 0xFF make 11.
    // A lone 0xFF is not valid UTF-8, so a conversion on the way would show.
    const std::string bytes("new\0\r\ntext\xff", 11);
    SCI_LoadText(sci, bytes);
    EXPECT_EQ(Text(), bytes);
    EXPECT_EQ(SCI_GetCurrentPos(sci), 0);
    EXPECT_EQ(SCI_GetAnchor(sci), 0);
    EXPECT_FALSE(SCI_CanUndo(sci));
    SCI_ReplaceSel(sci, "x"); // later edits are recorded again
    EXPECT_TRUE(SCI_CanUndo(sci));
    SCI_LoadText(sci, "");
    EXPECT_EQ(Text(), "");
}

TEST_F(SciOpsTest, SetTextOfEmptyTextClearsTheDocument) {
    Load("abc");
    SCI_SetText(sci, "");
    EXPECT_EQ(Text(), "");
    ExpectOneUndoStepBackTo("abc");
}

TEST_F(SciOpsTest, ReplaceSelPutsCaretAfterTheNewTextAndIsOneUndoStep) {
    struct Case {
        sptr_t anchor, caret;
        std::string replacement, expected;
        sptr_t expectedCaret;
    };
    // In the first two cases "234" goes and "ab" comes in at 2, so the caret ends at 2 + 2 = 4,
    // whichever end of the selection it was on. In the third nothing goes, and it ends at 3 + 2 =
    // 5.
    const Case cases[] = {
        {2, 5, "ab", "01ab56789", 4},    // selection made left to right
        {5, 2, "ab", "01ab56789", 4},    // and right to left
        {3, 3, "xy", "012xy3456789", 5}, // empty selection: insertion at the caret
        {0, 10, "", "", 0},              // everything replaced by nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case starts from a fresh load, so the undo check at the end of the round finds only
        // this round's change.
        Load("0123456789");
        SCI_SetSel(sci, c.anchor, c.caret);
        SCI_ReplaceSel(sci, c.replacement);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(SCI_GetCurrentPos(sci), c.expectedCaret);
        EXPECT_EQ(SCI_GetAnchor(sci), c.expectedCaret);
        ExpectOneUndoStepBackTo("0123456789");
    }
}

TEST_F(SciOpsTest, SuccessiveWritesAreSeparateUndoSteps) {
    Load("abc");
    SCI_SetSel(sci, 3, 3);
    SCI_ReplaceSel(sci, "d");
    // "d" left the caret at 4, so "e" goes in right behind it. Adjoining insertions are what an
    // undo history tends to merge; here each must stay a step of its own.
    SCI_ReplaceSel(sci, "e");
    SCI_SetText(sci, "whole");
    SCI_Undo(sci);
    EXPECT_EQ(Text(), "abcde");
    SCI_Undo(sci);
    EXPECT_EQ(Text(), "abcd");
    SCI_Undo(sci);
    EXPECT_EQ(Text(), "abc");
    // Three writes, three undos: the load that began the test is not a step itself.
    EXPECT_FALSE(SCI_CanUndo(sci));
}

TEST_F(SciOpsTest, GetLineKeepsItsLineEnd) {
    Load("ab\r\ncd\n\r\nlast");
    const SciDirect direct = SCI_GetDirect(sci);
    ASSERT_TRUE(direct);
    EXPECT_EQ(SCIP_GetLine(direct, 0), "ab\r\n");
    EXPECT_EQ(SCIP_GetLine(direct, 1), "cd\n");
    EXPECT_EQ(SCIP_GetLine(direct, 2), "\r\n");
    EXPECT_EQ(SCIP_GetLine(direct, 3), "last");
    // There are four lines, 0 to 3; a line past the last reads as empty.
    EXPECT_EQ(SCIP_GetLine(direct, 4), "");
}

TEST_F(SciOpsTest, GotoLineClampsAndDropsTheSelection) {
    Load("one\r\ntwo\r\nthree");
    const SciDirect direct = SCI_GetDirect(sci);
    struct Case {
        sptr_t line, expectedPos;
    };
    const Case cases[] = {{1, 5}, {2, 10}, {99, 10}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SCI_SetSel(sci, 1, 12);
        SCI_GotoLine(sci, c.line);
        EXPECT_EQ(SCI_GetCurrentPos(sci), c.expectedPos);
        EXPECT_EQ(SCI_GetAnchor(sci), c.expectedPos);

        // The selection is set again so that the direct call has something to move; otherwise the
        // caret would already stand where it is expected.
        SCI_SetSel(sci, 1, 12);
        SCIP_GotoLine(direct, c.line);
        EXPECT_EQ(SCIP_GetCurrentPos(direct), c.expectedPos);
        EXPECT_EQ(SCI_GetAnchor(sci), c.expectedPos);
    }
}

TEST_F(SciOpsTest, TargetReplaceChangesExactlyTheRange) {
    Load("Hello world, bye");
    const SciDirect direct = SCI_GetDirect(sci);
    // The selection is kept apart from the target to show that the replacement goes by the target
    // alone.
    SCI_SetSel(sci, 13, 16); // "bye", after the target
    SCIP_SetTargetStart(direct, 6);
    SCIP_SetTargetEnd(direct, 11);
    // The target 6 to 11 is "world". The result is the length of the new text, 7 with its NUL
    // counted, so the text grows by 2 and "bye" moves from 13 to 15.
    EXPECT_EQ(SCIP_ReplaceTarget(direct, "there\0!"s), 7);
    EXPECT_EQ(Text(), "Hello there\0!, bye"s);
    // Positions after the range moved by the difference in length.
    EXPECT_EQ(SCI_GetSelText(sci), "bye");
    SCI_Undo(sci);
    EXPECT_EQ(Text(), "Hello world, bye");
}

TEST_F(SciOpsTest, SelectionStartAndEndFollowTheirRules) {
    Load("0123456789");
    const SciDirect direct = SCI_GetDirect(sci);
    SCIP_SetSelectionStart(direct, 2);
    SCIP_SetSelectionEnd(direct, 7);
    EXPECT_EQ(SCIP_GetSelectionStart(direct), 2);
    EXPECT_EQ(SCIP_GetSelectionEnd(direct), 7);
    EXPECT_EQ(SCI_GetCurrentPos(sci), 7);
    // The end is exclusive: 2 to 7 gives the five characters at 2 to 6.
    EXPECT_EQ(SCI_GetSelText(sci), "23456");

    // From an empty selection at 1, a start of 5 would lie behind the end, so both become 5; an
    // end of 3 then lies before the start and takes both to 3.
    SCI_SetSel(sci, 1, 1);
    SCIP_SetSelectionStart(direct, 5); // caret before it: moves along
    EXPECT_EQ(SCI_GetAnchor(sci), 5);
    EXPECT_EQ(SCI_GetCurrentPos(sci), 5);
    SCIP_SetSelectionEnd(direct, 3); // anchor after it: moves along
    EXPECT_EQ(SCI_GetAnchor(sci), 3);
    EXPECT_EQ(SCI_GetCurrentPos(sci), 3);
}

TEST_F(SciOpsTest, LinesAndPositionsMap) {
    // Lines start at 0, 4 and 7, and the length is 9.
    Load("ab\r\ncd\nef");
    const SciDirect direct = SCI_GetDirect(sci);
    EXPECT_EQ(SCI_GetLineCount(sci), 3);
    EXPECT_EQ(SCIP_LineFromPosition(direct, 0), 0);
    EXPECT_EQ(SCIP_LineFromPosition(direct, 4), 1);
    // The position behind the last character is valid too and belongs to the last line.
    EXPECT_EQ(SCIP_LineFromPosition(direct, SCI_GetLength(sci)), 2);
    EXPECT_EQ(SCIP_PositionFromLine(direct, 2), 7);
    EXPECT_EQ(SCI_LineFromPosition(sci, 5), 1);
    EXPECT_EQ(SCI_PositionFromLine(sci, 1), 4);
    // The line end position is the one before the CR, not the start of the next line.
    EXPECT_EQ(SCI_GetLineEndPosition(sci, 0), 2);
    EXPECT_EQ(SCIP_GetColumn(direct, 4), 0);
    EXPECT_NE(SCIP_GetColumn(direct, 5), 0);
}

TEST_F(SciOpsTest, TabAndBackTabIndentTheSelectedLines) {
    Load("a\r\nb\r\nc");
    SCI_SetSel(sci, 0, 4);
    SCI_Tab(sci);
    const std::string indented = Text();
    EXPECT_NE(indented, "a\r\nb\r\nc");
    EXPECT_EQ(indented.substr(indented.size() - 3), "\r\nc");
    SCI_BackTab(sci);
    EXPECT_EQ(Text(), "a\r\nb\r\nc");
}

TEST_F(SciOpsTest, EmptyUndoBufferForgetsTheHistory) {
    Load("abc");
    SCI_SetText(sci, "def");
    SCI_EmptyUndoBuffer(sci);
    EXPECT_FALSE(SCI_CanUndo(sci));
    SCI_Undo(sci);
    EXPECT_EQ(Text(), "def");
    // Emptying the history does not stop the recording: the undo at 209 changes nothing, while
    // this clearing can be undone.
    SCI_ClearAll(sci);
    EXPECT_EQ(Text(), "");
    SCI_Undo(sci);
    EXPECT_EQ(Text(), "def");
}

// A plain TEST, without the fixture and its editor. The calls without an expectation pass by
// returning at all.
TEST(SciOpsNoEditor, EveryOperationOnANullHandleDoesNothing) {
    const SciHandle none = nullptr;
    EXPECT_EQ(SCI_GetText(none), "");
    EXPECT_EQ(SCI_GetSelText(none), "");
    SCI_SetText(none, "x");
    SCI_ReplaceSel(none, "x");
    SCI_Undo(none);
    SCI_GotoLine(none, 3);
    SCI_SetKeywords(none, 0, "print");
    EXPECT_EQ(SCI_GetLength(none), 0);
    EXPECT_EQ(SCI_GetDirectPointer(none), 0);

    // A null handle gives a direct access that tests false, and the direct calls must accept that
    // as well, with empty text or 0 as their result.
    const SciDirect direct = SCI_GetDirect(none);
    EXPECT_FALSE(direct);
    EXPECT_EQ(SCIP_GetLine(direct, 0), "");
    EXPECT_EQ(SCIP_ReplaceTarget(direct, "x"), 0);
    EXPECT_EQ(SCIP_GetFoldLevel(direct, 0), 0);
}

} // namespace
