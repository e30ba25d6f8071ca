// Fold levels put in place from an outline: the levels themselves, and the open or closed state
// of the lines whose header flag they change, whether or not a fold hides lines at the time.
#include "EditorFixture.h"

#include "editor/SciFolds.h"

#include <Qsci/qsciscintillabase.h>

#include <vector>

namespace {

using Sci = QsciScintillaBase;
constexpr int kBase = Sci::SC_FOLDLEVELBASE;
constexpr int kHeader = Sci::SC_FOLDLEVELHEADERFLAG;

class SciFoldsTest : public EditorTest {
  protected:
    std::vector<int> Levels() {
        std::vector<int> levels;
        for (sptr_t line = 0; line < SCI_GetLineCount(sci); ++line)
            levels.push_back(SCI_FoldLevel(sci, line));
        return levels;
    }
};

TEST_F(SciFoldsTest, EveryLineTakesItsLevelAndLinesPastTheListTheBase) {
    SetupFoldMargin(sci);
    Load("SUB a\r\nx\r\nEND SUB\r\ny\r\nz");
    const std::vector<int> levels{kBase | kHeader, kBase + 1, kBase + 1, kBase};
    SCI_ApplyFoldLevels(sci, levels);
    EXPECT_EQ(Levels(), (std::vector<int>{kBase | kHeader, kBase + 1, kBase + 1, kBase, kBase}));
    EXPECT_TRUE(SCI_FoldExpanded(sci, 0));
    // The same levels again while the block is folded: it stays folded.
    SCI_Send(sci, Sci::SCI_FOLDLINE, 0, Sci::SC_FOLDACTION_CONTRACT);
    SCI_ApplyFoldLevels(sci, levels);
    EXPECT_FALSE(SCI_FoldExpanded(sci, 0));
    EXPECT_FALSE(SCI_LineVisible(sci, 1));
}

// A closed header that hides nothing (its block is empty) loses its flag and later gets it
// back: it comes back open, so that the lines its block then holds are not shown under a
// closed box.
TEST_F(SciFoldsTest, ALineThatBecomesAHeaderAgainIsOpen) {
    SetupFoldMargin(sci);
    Load("SUB a\r\nEND SUB\r\nx");
    SCI_ApplyFoldLevels(sci, {kBase | kHeader, kBase, kBase});
    SCI_Send(sci, Sci::SCI_SETFOLDEXPANDED, 0, 0);
    ASSERT_FALSE(SCI_FoldExpanded(sci, 0));
    ASSERT_TRUE(SCI_LineVisible(sci, 1)) << "no line is hidden";

    SCI_ApplyFoldLevels(sci, {kBase, kBase, kBase});
    EXPECT_TRUE(SCI_FoldExpanded(sci, 0));
    SCI_ApplyFoldLevels(sci, {kBase | kHeader, kBase + 1, kBase});
    EXPECT_TRUE(SCI_FoldExpanded(sci, 0));
    EXPECT_TRUE(SCI_LineVisible(sci, 1));
}

} // namespace
