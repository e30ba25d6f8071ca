// Around the editor: the caret's place in the status bar, the folds and the procedure list the
// engine's outline gives, and where a search leaves the view.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Document.h"
#include "app/OutlineWatcher.h"
#include "app/ProcedureList.h"
#include "app/RecentFiles.h"
#include "editor/SciFolds.h"
#include "search/FindDialog.h"
#include "search/SciFindText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>
#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

// Lines from 0: a comment run, a SUB with an IF, a TYPE, a CLASS with a METHOD.
const std::string kProgram = "' Greets\r\n"      // 0
                             "' the user\r\n"    // 1
                             "SUB Main\r\n"      // 2
                             "  IF a THEN\r\n"   // 3
                             "    b = 1\r\n"     // 4
                             "  END IF\r\n"      // 5
                             "END SUB\r\n"       // 6
                             "TYPE Point\r\n"    // 7
                             "  x AS LONG\r\n"   // 8
                             "END TYPE\r\n"      // 9
                             "CLASS Shape\r\n"   // 10
                             "  METHOD Draw\r\n" // 11
                             "    c = 2\r\n"     // 12
                             "  END METHOD\r\n"  // 13
                             "END CLASS\r\n";    // 14

class EditorViewTest : public WindowTest {
  protected:
    // The text is written before the window opens, because the window takes it from the file at
    // its start. Focus and a round of events follow, so a test can send keys at once and read a
    // status bar that is up to date.
    MainWindow& OpenProgram(const std::string& text = kProgram) {
        WriteSample(text);
        MainWindow& w = OpenShown();
        w.hSci->setFocus();
        QCoreApplication::processEvents();
        return w;
    }
    QString CaretLabel() const { return window_->hCaretText->text(); }
    // A fold level packs the depth and several flags into one number, so the header flag is masked
    // out rather than the whole value compared.
    bool Header(sptr_t line) const {
        return (SCI_FoldLevel(window_->hSci, line) & Sci::SC_FOLDLEVELHEADERFLAG) != 0;
    }
    std::vector<sptr_t> Hidden() const {
        std::vector<sptr_t> hidden;
        for (sptr_t line = 0; line < SCI_GetLineCount(window_->hSci); ++line)
            if (!SCI_LineVisible(window_->hSci, line)) hidden.push_back(line);
        return hidden;
    }
    // Counts from 0 like the line numbers beside kProgram, while the status bar counts from 1:
    // CaretLine() 3 is "Ln 4".
    sptr_t CaretLine() const {
        return SCI_LineFromPosition(window_->hSci, SCI_GetCurrentPos(window_->hSci));
    }
};

TEST_F(EditorViewTest, TheStatusBarShowsLineColumnAndSelectionBesideTheEncoding) {
    MainWindow& w = OpenProgram();
    EXPECT_EQ(CaretLabel(), "Ln 1, Col 1");
    // Places as (line, column) from 0.
    const struct {
        sptr_t anchorLine, anchorColumn, caretLine, caretColumn;
        const char* shown;
    } cases[] = {
        {3, 5, 3, 5, "Ln 4, Col 6"},          // "  IF |a"
        {3, 0, 3, 5, "Ln 4, Col 6   Sel 5"},  // "  IF " from its start
        {3, 5, 2, 0, "Ln 3, Col 1   Sel 15"}, // backwards over a line break: CR LF count two
        {14, 9, 14, 9, "Ln 15, Col 10"},      // the end of the last line's text
    };
    for (const auto& c : cases) {
        // Positions are byte offsets. A column can be added to the line's start only because
        // kProgram is plain ASCII, one byte to a column.
        SCI_SetSel(w.hSci, SCI_PositionFromLine(w.hSci, c.anchorLine) + c.anchorColumn,
                   SCI_PositionFromLine(w.hSci, c.caretLine) + c.caretColumn);
        QCoreApplication::processEvents();
        EXPECT_EQ(CaretLabel(), c.shown) << c.shown;
    }
    // A letter beyond ASCII is one column.
    SCI_SetText(w.hSci, "\xC3\xA9t\xC3\xA9");
    // The text is 2 + 1 + 2 = 5 bytes in UTF-8, so this selects the whole of it: three characters,
    // with the caret in column 4.
    SCI_SetSel(w.hSci, 0, 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(CaretLabel(), "Ln 1, Col 4   Sel 3");
    // A message in the status line leaves it in sight, before the encoding.
    w.statusBar()->showMessage("Not found: zeta");
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.hCaretText->isVisible());
    EXPECT_LT(w.hCaretText->geometry().right(), w.hEncodingText->geometry().left());
}

TEST_F(EditorViewTest, EveryBlockOfTheEngineFoldsAndTheCloserStaysInSight) {
    MainWindow& w = OpenProgram();
    // The comment run, SUB, IF, TYPE, CLASS and METHOD. The loop checks both ways: a line in this
    // list must be a header, and the other lines up to 14 must not be.
    const std::vector<sptr_t> headers{0, 2, 3, 7, 10, 11};
    for (sptr_t line = 0; line < 15; ++line)
        EXPECT_EQ(Header(line), std::count(headers.begin(), headers.end(), line) == 1) << line;
    EXPECT_GT(SCI_GetMarginWidthN(w.hSci, kFoldMargin), 0);

    // F8 at a line inside the IF folds the IF: its body hides, END IF stays, the caret goes up.
    SCI_GotoLine(w.hSci, 4);
    QTest::keyClick(w.hSci, Qt::Key_F8);
    EXPECT_EQ(Hidden(), (std::vector<sptr_t>{4}));
    EXPECT_EQ(CaretLine(), 3);
    QTest::keyClick(w.hSci, Qt::Key_F8);
    EXPECT_TRUE(Hidden().empty());

    // Ctrl+F8 folds everything, Ctrl+Shift+F8 opens it all again.
    SCI_GotoLine(w.hSci, 12);
    QTest::keyClick(w.hSci, Qt::Key_F8, Qt::ControlModifier);
    // The closers 6, 9 and 14 stay in view, but 5 and 13 go because they lie inside the folded SUB
    // and CLASS. A comment run has no closer, so its last line, 1, hides too.
    EXPECT_EQ(Hidden(), (std::vector<sptr_t>{1, 3, 4, 5, 8, 11, 12, 13}));
    EXPECT_TRUE(SCI_LineVisible(w.hSci, CaretLine())) << "the caret is on a line in sight";
    QTest::keyClick(w.hSci, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(Text(), kProgram) << "folding changes no text";
}

TEST_F(EditorViewTest, AClickOnTheFoldMarginTogglesTheFold) {
    MainWindow& w = OpenProgram();
    int x = 0;
    // Margins stand side by side from the left edge, so the widths before the fold margin add up
    // to its left side. Half its own width then puts the click in its middle.
    for (int margin = 0; margin < kFoldMargin; ++margin) x += SCI_GetMarginWidthN(w.hSci, margin);
    x += SCI_GetMarginWidthN(w.hSci, kFoldMargin) / 2;
    const int y = SCI_PointYFromPosition(w.hSci, SCI_PositionFromLine(w.hSci, 7)) +
                  SCI_TextHeight(w.hSci, 7) / 2;
    QTest::mouseClick(w.hSci->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    EXPECT_EQ(Hidden(), (std::vector<sptr_t>{8}));
    // The same point still hits the header, since the fold hides only lines below it.
    QTest::mouseClick(w.hSci->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(EditorViewTest, TheEditorsContextMenuHasTheFoldCommands) {
    MainWindow& w = OpenProgram();
    // The menu key reaches the editor, a right click the text area inside it.
    for (QWidget* target : {static_cast<QWidget*>(w.hSci), w.hSci->viewport()}) {
        // Declared inside the loop so that each target starts with an empty list. If no menu comes
        // up, it stays empty and the comparison fails.
        QStringList items;
        // Set before the event is sent: items is compared as soon as sendEvent returns, so the
        // menu has to be read and closed while that call is still running.
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* item : menu->actions())
                    if (!item->isSeparator()) items << item->text();
                menu->close();
            }
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(60, 10),
                                target->mapToGlobal(QPoint(60, 10)));
        QApplication::sendEvent(target, &click);
        // The order counts, and so does the shortcut, which follows a tab in the item's text.
        // Separators were left out while collecting.
        EXPECT_EQ(items, (QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete",
                                      "Select All", "Toggle Fold\tF8", "Fold All\tCtrl+F8",
                                      "Unfold All\tCtrl+Shift+F8", "Procedure List\tCtrl+Shift+O"}))
            << target->metaObject()->className();
    }
}

TEST_F(EditorViewTest, TypingKeepsTheFoldsCurrentAndAFoldedBlockStaysFolded) {
    MainWindow& w = OpenProgram();
    // The TYPE is folded before the typing, so the test can see whether the new outline opens it
    // again.
    SCI_Send(w.hSci, Sci::SCI_FOLDLINE, 7, Sci::SC_FOLDACTION_CONTRACT);
    // The spy has to exist before the first key, or an update sent during the typing would go
    // unrecorded.
    QSignalSpy updated(w.outline, &OutlineWatcher::Updated);
    // A new FOR block in the SUB, typed as a user types it.
    SCI_GotoLine(w.hSci, 5);
    QTest::keyClicks(w.hSci, "  FOR i = 1 TO 3");
    QTest::keyClick(w.hSci, Qt::Key_Return);
    QTest::keyClicks(w.hSci, "x = i");
    QTest::keyClick(w.hSci, Qt::Key_Return);
    QTest::keyClicks(w.hSci, "NEXT");
    QTest::keyClick(w.hSci, Qt::Key_Return);
    ASSERT_TRUE(updated.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Header(5)) << "the FOR folds";
    EXPECT_FALSE(Header(6));
    EXPECT_TRUE(Header(10)) << "the TYPE, three lines further down, still folds";
    EXPECT_FALSE(SCI_FoldExpanded(w.hSci, 10)) << "and is still folded";
}

// The editor keeps its change events quiet for a load, a Format or a Quote; the folds follow
// them all the same.
TEST_F(EditorViewTest, AnOpenedFileAFormatAndAQuoteGetTheirFolds) {
    // The first text has no blocks, so the headers found later can only come from the file loaded
    // over it.
    MainWindow& w = OpenProgram("x = 1\r\n");
    WriteFile("files/other.bas", kProgram);
    // One spy serves the whole test. Each wait() returns only for a signal sent after it was
    // called, so an earlier update cannot satisfy a later step.
    QSignalSpy updated(w.outline, &OutlineWatcher::Updated);
    ASSERT_EQ(LoadFile(*w.document, folder_ + "files/other.bas"), std::nullopt);
    ASSERT_TRUE(updated.wait(5000));
    EXPECT_TRUE(Header(2));
    EXPECT_TRUE(Header(10));
    // SUB Main, TYPE Point, CLASS Shape and METHOD Draw. The comment run and the IF fold, but they
    // are not entries.
    EXPECT_EQ(w.outline->Entries().size(), 4u);

    // Quote of lines 7 and 8 makes them a comment run with the two before: the TYPE's header
    // is a comment now, and no longer opens a block.
    SCI_SetSel(w.hSci, SCI_PositionFromLine(w.hSci, 7), SCI_PositionFromLine(w.hSci, 9));
    Dispatch(w, IDC_Quote);
    ASSERT_TRUE(updated.wait(5000));
    EXPECT_EQ(w.outline->Entries().size(), 3u) << "TYPE Point is gone";

    // Format writes the text back quietly too.
    SCI_SetText(w.hSci, "SUB a\r\nx\r\nEND SUB\r\n");
    ASSERT_TRUE(updated.wait(5000));
    EXPECT_EQ(w.outline->Entries().size(), 1u);
    SCI_SetText(w.hSci, "SUB b\r\nIF c THEN\r\nd\r\nEND IF\r\nEND SUB\r\n");
    // There is no wait between setting the text and the Format, so the update waited for next
    // arrives when the Format has already run.
    Dispatch(w, IDC_Format);
    ASSERT_TRUE(updated.wait(5000));
    EXPECT_TRUE(Header(0));
    EXPECT_TRUE(Header(1)) << "the IF folds after the Format";
}

TEST_F(EditorViewTest, TheProcedureListNestsFiltersAndTakesTheCaretToAHeader) {
    MainWindow& w = OpenProgram();
    ASSERT_FALSE(w.procedures->isVisible()) << "hidden until asked for";
    // Measured while the list is hidden. It is the reference for the narrower editor now and for
    // the width it must get back at the end.
    const int fullWidth = w.hSci->width();
    QTest::keyClick(w.hSci, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.procedures->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.procedures->Filter());
    EXPECT_LT(w.hSci->width(), fullWidth) << "the list stands beside the editor";
    EXPECT_LE(w.hSci->geometry().right(), w.procedures->geometry().left());

    QTreeWidget* tree = w.procedures->Tree();
    // Only entries standing by themselves are at the top: the METHOD is a child of its CLASS, and
    // the IF and the comment run do not appear.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "SUB Main");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "TYPE Point");
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "CLASS Shape");
    ASSERT_EQ(tree->topLevelItem(2)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(2)->child(0)->text(0), "METHOD Draw");

    // Typing filters: a match shows with what it stands in; Enter goes to its header.
    QTest::keyClicks(w.procedures->Filter(), "dra");
    EXPECT_TRUE(tree->topLevelItem(0)->isHidden());
    EXPECT_TRUE(tree->topLevelItem(1)->isHidden());
    EXPECT_FALSE(tree->topLevelItem(2)->isHidden());
    QTest::keyClick(w.procedures->Filter(), Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 11);
    EXPECT_EQ(QApplication::focusWidget(), w.hSci);

    // The list follows the caret.
    w.procedures->Filter()->clear();
    SCI_GotoLine(w.hSci, 8);
    QCoreApplication::processEvents();
    // An ASSERT, because the pointer is used on the next line and a tree without a current item
    // would crash the test.
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), "TYPE Point");
    SCI_GotoLine(w.hSci, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->currentItem()->text(0), "SUB Main");

    // Shown again at the next start.
    w.SaveAllSettings();
    EXPECT_EQ(Saved().first.ProcedureList, 1);

    // The key again from inside the list hides it, and the editor takes the room back.
    w.procedures->Filter()->setFocus();
    QTest::keyClick(w.procedures->Filter(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.procedures->isVisible());
    EXPECT_EQ(w.hSci->width(), fullWidth);
    EXPECT_EQ(QApplication::focusWidget(), w.hSci);
    w.close();
    // Nothing calls SaveAllSettings() after the list was hidden, so the 0 must have been written
    // by closing the window.
    EXPECT_EQ(Saved().first.ProcedureList, 0);
}

TEST_F(EditorViewTest, F3BringsAMatchIntoTheMiddleAndReplaceAllKeepsTheView) {
    std::string text;
    // Two matches far apart in 300 lines, and no blocks, so nothing is folded and a display line
    // has the same number as its document line.
    for (int i = 0; i < 300; ++i) text += (i == 200 || i == 250 ? "target\r\n" : "line\r\n");
    MainWindow& w = OpenProgram(text);
    AppSettings.SearchTermD = "target";
    FindForward = 1;
    QTest::keyClick(w.hSci, Qt::Key_F3);
    const sptr_t onScreen = SCI_Send(w.hSci, Sci::SCI_LINESONSCREEN);
    ASSERT_GT(onScreen, 4);
    const sptr_t first = SCI_GetFirstVisibleLine(w.hSci);
    EXPECT_EQ(CaretLine(), 200);
    // With 30 lines on screen, for example, the first line in view should be 185, as 200 - 185 =
    // 15. The margin of 1 allows for rounding.
    EXPECT_NEAR(static_cast<double>(200 - first), static_cast<double>(onScreen / 2), 1.0)
        << "first line in view " << first << " of " << onScreen;

    SCI_SetFirstVisibleLine(w.hSci, 20);
    SCI_SetSel(w.hSci, SCI_PositionFromLine(w.hSci, 25), SCI_PositionFromLine(w.hSci, 25));
    Dispatch(w, IDC_Find);
    FindDialog* d = OpenFindDialog();
    ASSERT_NE(d, nullptr);
    // Only the replacement is filled in. The term is still "target" from the F3 step, and both
    // places are replaced although they lie below the view.
    d->findChild<QLineEdit*>("ReplaceText")->setText("aim");
    d->findChild<QPushButton*>("ReplaceAllButton")->click();
    EXPECT_EQ(w.statusBar()->currentMessage(), "2 replaced");
    EXPECT_EQ(SCI_GetFirstVisibleLine(w.hSci), 20) << "the view stays where it was";
}

TEST_F(EditorViewTest, TheSearchOptionsAreKeptInTheSettingsFile) {
    MainWindow& w = OpenProgram();
    Dispatch(w, IDC_Find);
    FindDialog* d = OpenFindDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->findChild<QCheckBox*>("WrapAround")->isChecked()) << "on by default";
    d->findChild<QCheckBox*>("WrapAround")->setChecked(false);
    d->findChild<QCheckBox*>("WholeWord")->setChecked(true);
    d->findChild<QCheckBox*>("RegularExpression")->setChecked(true);
    d->close();
    QCoreApplication::processEvents();
    // Read while the window is still open, so the values must have been saved when the dialog
    // closed, not when the window does.
    const SettingsRecord saved = Saved().first;
    EXPECT_EQ(saved.FindWrap, 0);
    EXPECT_EQ(saved.FindWholeWord, 1);
    EXPECT_EQ(saved.FindRegExp, 1);
    // The first window goes before the second opens. From here on w and d point to destroyed
    // objects and must not be used.
    window_.reset();
    MainWindow& again = OpenShown();
    Dispatch(again, IDC_Find);
    ASSERT_NE(OpenFindDialog(), nullptr);
    EXPECT_FALSE(OpenFindDialog()->findChild<QCheckBox*>("WrapAround")->isChecked());
    EXPECT_TRUE(OpenFindDialog()->findChild<QCheckBox*>("RegularExpression")->isChecked());
}

} // namespace

namespace {

class AutoIndentTest : public WindowTest {};

// Types keys into the editor as a user does; "\n" is Enter.
void Type(SciHandle hSci, const std::string& keys) {
    for (const char c : keys) {
        if (c == '\n')
            QTest::keyClick(hSci, Qt::Key_Return);
        else
            QTest::keyClicks(hSci, QString(QChar(c)));
    }
}

TEST_F(AutoIndentTest, EnterFollowsTheBlocksAndClosersMoveOutWhenTheirWordsAreComplete) {
    const struct {
        const char* name;
        std::string typed;
        // The whole text, with the indentation the last Enter leaves. An ordinary line at 3 spaces
        // therefore ends in "\r\n   ", while the cases that end at the margin stop at the line
        // break. One level is 3 spaces here.
        std::string expected;
    } cases[] = {
        {"an opener adds a level, its closer goes back",
         "SUB Main\nIF a THEN\nb = 1\nEND IF \nEND SUB\n",
         "SUB Main\r\n   IF a THEN\r\n      b = 1\r\n   END IF \r\nEND SUB\r\n"},
        {"a one-word closer moves out at Enter, a divider too",
         "FOR i = 1 TO 3\nx = i\nNEXT\nIF x THEN\ny\nELSE\nz\nEND IF\n",
         "FOR i = 1 TO 3\r\n   x = i\r\nNEXT\r\nIF x THEN\r\n   y\r\nELSE\r\n   z\r\nEND IF\r\n"},
        {"an ordinary line keeps the indentation above", "   a = 1\nb = 2\n",
         "   a = 1\r\n   b = 2\r\n   "},
        {"a one-line IF opens nothing", "IF a THEN b = 1\nc = 2\n", "IF a THEN b = 1\r\nc = 2\r\n"},
        {"SELECT CASE: each CASE goes back to the level the rules give it",
         "SELECT CASE n\nCASE 1\nx\nCASE 2\ny\nEND SELECT\n",
         "SELECT CASE n\r\n   CASE 1\r\n      x\r\n   CASE 2\r\n      y\r\nEND SELECT\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old window goes before the sample is emptied, so each case starts in a new window on
        // an empty document.
        window_.reset();
        WriteSample("");
        MainWindow& w = OpenShown();
        w.hSci->setFocus();
        Type(w.hSci, c.typed);
        EXPECT_EQ(Text(), c.expected);
    }
}

TEST_F(AutoIndentTest, TheSettingTurnsItOff) {
    // Written before the window opens, since the settings are read at its start.
    WriteIni("AutoIndent= 0\n");
    WriteSample("");
    MainWindow& w = OpenShown();
    w.hSci->setFocus();
    Type(w.hSci, "SUB Main\nx = 1\n");
    EXPECT_EQ(Text(), "SUB Main\r\nx = 1\r\n");
}

} // namespace

namespace {

TEST_F(EditorViewTest, TheLineNumberMarginFitsTheDigitsOfTheLineCount) {
    WriteIni("FontSize= 12\nSciMargin= 40\n");
    MainWindow& w = OpenProgram();
    // Measures in the line number style, because the margin's digits are drawn in that style's
    // font. The expected widths thus follow the font and not the SciMargin value.
    const auto width = [&](const char* sample) {
        return static_cast<int>(SCI_Send(w.hSci, Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER,
                                         reinterpret_cast<sptr_t>(sample)));
    };
    EXPECT_EQ(SCI_GetMarginWidthN(w.hSci, 0), width("_999")) << "15 lines: room for three digits";
    std::string lines;
    // 1200 line breaks make 1201 lines, counting the empty one at the end, so the margin needs a
    // fourth digit.
    for (int i = 0; i < 1200; ++i) lines += "x\r\n";
    SCI_SetText(w.hSci, lines);
    QCoreApplication::processEvents();
    EXPECT_EQ(SCI_GetMarginWidthN(w.hSci, 0), width("_9999")) << "1201 lines: four";
}

TEST_F(EditorViewTest, TheSaveQuestionAnswersFromTheKeyboard) {
    MainWindow& w = OpenProgram();
    // The document has to be modified, or closing the window would raise no question.
    SCI_SetText(w.hSci, "changed");
    QStringList buttons;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        // The timer can fire several times while the box is up, so the captions are taken only the
        // first time.
        if (buttons.isEmpty())
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
        // Alt+D: Discard. Sent again while the box stands: a box shown but not yet active on a
        // loaded machine does not take its mnemonics.
        QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    });
    // The fixture's own poll is stopped before this one starts, so that the two do not both act on
    // the box.
    questionPoll_.stop();
    poll.start();
    // This call does not return until the question is answered. The poll has to be running before
    // it, as its timer fires in the box's event loop.
    w.close();
    poll.stop();
    EXPECT_TRUE(buttons.contains("&Save"));
    EXPECT_TRUE(buttons.contains("&Discard"));
    EXPECT_FALSE(w.isVisible()) << "Alt+D discarded the changes and the window closed";
}

} // namespace

namespace {

class RecentFilesTest : public WindowTest {};

TEST_F(RecentFilesTest, TheLastEightFilesOpenedAreOfferedAndAMissingOneIsTakenOff) {
    for (int i = 1; i <= 10; ++i)
        WriteFile("files/f" + std::to_string(i) + ".bas", "x = " + std::to_string(i) + "\r\n");
    MainWindow& w = OpenShown();
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(LoadFile(*w.document, folder_ + "files/f" + std::to_string(i) + ".bas"),
                  std::nullopt);
    std::vector<std::string> expected;
    // Ten files are opened and eight kept, so f10 to f3 remain, and f1 and f2 have dropped off the
    // end.
    for (int i = 10; i >= 3; --i)
        expected.push_back(folder_ + "files/f" + std::to_string(i) + ".bas");
    EXPECT_EQ(RecentFiles(AppSettings), expected) << "the latest first, eight of them";

    // The Open drop-down lists them; choosing one opens it and puts it first.
    emit w.menus.hMenuOpen->aboutToShow();
    // After f10 and f9 the third entry is f8. Its text starts with "&3", so the digit is its
    // mnemonic.
    auto* item = w.menus.hMenuOpen->findChild<QAction*>("Recent3");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "&3 " + QString::fromStdString(folder_ + "files/f8.bas"));
    item->trigger();
    EXPECT_EQ(Text(), "x = 8\r\n");
    EXPECT_EQ(RecentFiles(AppSettings).front(), folder_ + "files/f8.bas");

    // Kept in the settings file.
    w.SaveAllSettings();
    EXPECT_EQ(Saved().first.Recent1, folder_ + "files/f8.bas");
    // Choosing f8 moved it to the front instead of adding it a second time: 8, 10, 9, 7, 6, 5, 4,
    // 3. The last place is still f3.
    EXPECT_EQ(Saved().first.Recent8, folder_ + "files/f3.bas");

    // A file that is gone: a message, and it leaves the list.
    QFile::remove(QString::fromStdString(folder_ + "files/f5.bas"));
    const BoxSeen box = CloseNextMessageBox([&] { OpenRecentFile(w, folder_ + "files/f5.bas"); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, QString::fromStdString(folder_ + "files/f5.bas") + " was not found.");
    EXPECT_EQ(box.informative, "It is taken off the list of recent files.");
    const auto files = RecentFiles(AppSettings);
    EXPECT_EQ(std::count(files.begin(), files.end(), folder_ + "files/f5.bas"), 0);
    // Eight less the missing one. The files that dropped off earlier do not come back to fill the
    // place.
    EXPECT_EQ(files.size(), 7u);
    EXPECT_EQ(Text(), "x = 8\r\n") << "the document stays";
}

} // namespace
