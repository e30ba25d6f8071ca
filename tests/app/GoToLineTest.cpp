// Go To Line through the real box: what it offers, where it opens, where the caret lands and
// what the command remembers.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "editor/Beep.h"
#include "editor/SciFolds.h"
#include "search/GoToLine.h"
#include "settings/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <cstdlib>
#include <optional>

namespace {

// Fifty lines, "line 1" to "line 50", without a final line break.
std::string FiftyLines() {
    std::string text;
    for (int n = 1; n <= 50; ++n) text += (n > 1 ? "\r\n" : "") + ("line " + std::to_string(n));
    return text;
}

// The ways to end the box. Enter and Escape are keys sent to the line field, the others act on the
// buttons or the box itself. The number of the value appears in the failure labels of the answers
// test.
enum class Close { Ok, Enter, Escape, Cancel, CloseBox };

// What the box showed when it opened.
struct GoToSeen {
    // Stays false when no box came up; the other fields then keep their defaults, so tests check
    // this one first.
    bool shown = false;
    QString title;
    QString offered;
    QString selected;
    bool fieldHasFocus = false;
    QRect frame;             // outer rectangle on the screen
    QRect field, ok, cancel; // inside the box
    QStringList labels;      // the visible labels
    // The last visible label wins, which is unambiguous while labels holds a single entry.
    QRect label;
};

// Puts the window's outer top-left corner at corner. The offscreen platform shifts a negative
// position by its frame width, so the shift is measured and taken back once.
void PlaceCorner(QWidget& w, QPoint corner) {
    // For example, asked for -500 and found at -490, the shift is 10, and the second move goes to
    // -510 to land on -500. The events have to run before frameGeometry() is read, or it could
    // still give the old place.
    w.move(corner);
    QCoreApplication::processEvents();
    const QPoint shift = w.frameGeometry().topLeft() - corner;
    if (shift.isNull()) return;
    w.move(corner - shift);
    QCoreApplication::processEvents();
}

// Compares the full caption and returns null when no button has it; Go reports that as a failure.
QPushButton* Button(GoToLineBox& box, const QString& text) {
    for (QPushButton* b : box.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

class GoToLineTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Taken after the base set-up, so a beep made there does not count for the test.
        beepsBefore_ = BeepCount();
    }
    // Beeps since the test started or since the last ResetBeeps.
    int Beeps() const { return BeepCount() - beepsBefore_; }
    void ResetBeeps() { beepsBefore_ = BeepCount(); }
    int beepsBefore_ = 0;

    // Ctrl+G's command: types `typed` over the offered text (Backspace for "", nothing when
    // absent), then closes the box as told.
    GoToSeen Go(MainWindow& w, std::optional<std::string> typed, Close how) {
        // Dispatch does not return until the modal box is closed, so the second function does its
        // work while the first is still waiting. What was offered is read before any typing,
        // because typing replaces it.
        GoToSeen seen;
        seen.shown = DriveNextModal<GoToLineBox>(
            [&] { Dispatch(w, IDC_GoToLine); },
            [&](GoToLineBox& box) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
                auto* field = box.findChild<QLineEdit*>();
                QPushButton* ok = Button(box, "OK");
                QPushButton* cancel = Button(box, "Cancel");
                // The box has to be closed on this path as well; otherwise the command would wait
                // on and the test would hang.
                if (!field || !ok || !cancel) {
                    ADD_FAILURE() << "the box lacks its line field, OK or Cancel";
                    box.reject();
                    return;
                }
                seen.title = box.windowTitle();
                seen.offered = field->text();
                seen.selected = field->selectedText();
                // Focus follows activation through the event loop; a loaded machine is slow.
                for (int i = 0; i < 200 && !field->hasFocus(); ++i) QTest::qWait(10);
                // After at most 200 waits of 10 ms, about two seconds, the state is recorded as it
                // is and left to the test to judge.
                seen.fieldHasFocus = field->hasFocus();
                seen.frame = box.frameGeometry();
                seen.field = field->geometry();
                seen.ok = ok->geometry();
                seen.cancel = cancel->geometry();
                // Hidden labels are left out, so the list is what a user sees.
                for (QLabel* label : box.findChildren<QLabel*>()) {
                    if (!label->isVisible()) continue;
                    seen.labels << label->text();
                    seen.label = label->geometry();
                }
                // An empty string and no value differ. Backspace deletes the selected offer and
                // leaves the field empty; without a value the offer stays as it is. Other text is
                // typed over the selection.
                if (typed && typed->empty())
                    QTest::keyClick(field, Qt::Key_Backspace);
                else if (typed)
                    QTest::keyClicks(field, QString::fromStdString(*typed));
                switch (how) {
                case Close::Ok: ok->click(); break;
                case Close::Enter: QTest::keyClick(field, Qt::Key_Return); break;
                case Close::Escape: QTest::keyClick(field, Qt::Key_Escape); break;
                case Close::Cancel: cancel->click(); break;
                case Close::CloseBox: box.close(); break;
                }
            });
        return seen;
    }
};

} // namespace

TEST_F(GoToLineTest, FirstUseOffersOneInACompactBox) {
    MainWindow& w = OpenShown();
    const GoToSeen seen = Go(w, std::nullopt, Close::Cancel);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Go To Line");
    // The offer carries a leading space. The answers test shows with " 7" that such text is read
    // as a number.
    EXPECT_EQ(seen.offered, " 1");
    EXPECT_EQ(seen.selected, " 1") << "typing replaces the offered number";
    EXPECT_TRUE(seen.fieldHasFocus);
    EXPECT_EQ(seen.labels, QStringList{"Line number:"});
    // The outer width may lie between 180 and 220, as it depends on the style and font.
    EXPECT_NEAR(seen.frame.width(), 200, 20);
    EXPECT_LT(seen.field.right(), seen.ok.left()) << "the field at the left, the buttons right";
    EXPECT_LT(seen.label.bottom(), seen.field.top()) << "the label over the field";
    EXPECT_LT(seen.field.top(), seen.cancel.bottom()) << "the field beside the buttons";
    EXPECT_LT(seen.ok.bottom(), seen.cancel.top()) << "OK above Cancel";
    EXPECT_EQ(seen.ok.left(), seen.cancel.left());
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(GoToLineTest, AnswersMoveTheCaretOrChangeNothing) {
    WriteSample(FiftyLines());
    MainWindow& w = OpenShown();
    ASSERT_EQ(SCI_GetLineCount(w.hSci), 50);
    constexpr int kLastGoTo = 5;
    constexpr int kSame = -1; // the caret, the selection and the view stay as they were
    // typed and lastGoTo count lines from 1 as the user does, while line counts from 0 as the
    // editor does, so "10" goes with 9.
    struct Case {
        std::optional<std::string> typed;
        Close how;
        int line; // editor line of the caret afterwards, or kSame
        int lastGoTo;
        int beeps;
    };
    // The number at the start counts and the rest is dropped: "12abc" goes to 12. Halves round to
    // the even neighbour, 2.5 to 2 and 3.5 to 4. "0.6" would round to 1 but is refused, so the
    // limit applies before rounding. "500" goes to the last line yet is remembered as 500. An
    // empty field acts like Cancel, without the beep that blanks get.
    const Case cases[] = {
        {"10", Close::Ok, 9, 10, 0},
        {"500", Close::Ok, 49, 500, 0},
        {"0", Close::Ok, kSame, kLastGoTo, 1},
        {"-3", Close::Ok, kSame, kLastGoTo, 1},
        {"abc", Close::Ok, kSame, kLastGoTo, 1},
        {"   ", Close::Ok, kSame, kLastGoTo, 1},
        {"12abc", Close::Ok, 11, 12, 0},
        {" 7", Close::Enter, 6, 7, 0},
        {"2.5", Close::Ok, 1, 2, 0},
        {"3.5", Close::Ok, 3, 4, 0},
        {"0.6", Close::Ok, kSame, kLastGoTo, 1},
        {"1", Close::Ok, 0, 1, 0},
        {std::nullopt, Close::Enter, kLastGoTo - 1, kLastGoTo, 0},
        {"", Close::Ok, kSame, kLastGoTo, 0},
        {"20", Close::Cancel, kSame, kLastGoTo, 0},
        {"20", Close::Escape, kSame, kLastGoTo, 0},
        {"20", Close::CloseBox, kSame, kLastGoTo, 0},
    };
    for (const Case& c : cases) {
        const std::string label = "typed \"" + c.typed.value_or("(nothing)") + "\", close " +
                                  std::to_string(static_cast<int>(c.how));
        // Set again for each row, since a row that succeeds leaves its own number here.
        AppSettings.LastGoTo = kLastGoTo;
        // Three characters selected on line index 30, with the view starting at 20, make any move
        // of the caret, the selection or the view visible.
        const sptr_t anchor = SCI_PositionFromLine(w.hSci, 30);
        SCI_SetSel(w.hSci, anchor, anchor + 3);
        SCI_SetFirstVisibleLine(w.hSci, 20);
        // The editor does not scroll past its last line, so a view showing more than 30 of the 50
        // lines could not start at 20.
        ASSERT_EQ(SCI_GetFirstVisibleLine(w.hSci), 20) << "the view is too tall for the test";
        ResetBeeps();

        ASSERT_TRUE(Go(w, c.typed, c.how).shown) << label;

        EXPECT_EQ(AppSettings.LastGoTo, c.lastGoTo) << label;
        EXPECT_EQ(Beeps(), c.beeps) << label;
        if (c.line == kSame) {
            EXPECT_EQ(SCI_GetAnchor(w.hSci), anchor) << label;
            EXPECT_EQ(SCI_GetCurrentPos(w.hSci), anchor + 3) << label;
            EXPECT_EQ(SCI_GetFirstVisibleLine(w.hSci), 20) << label;
        } else {
            const sptr_t start = SCI_PositionFromLine(w.hSci, c.line);
            EXPECT_EQ(SCI_GetCurrentPos(w.hSci), start) << label;
            EXPECT_EQ(SCI_GetAnchor(w.hSci), start) << label << ": nothing selected";
            // Lines above the old view are brought to its top. The one row that lands further
            // down, "500" at index 49, has no check of the view.
            if (c.line < 20) {
                EXPECT_EQ(SCI_GetFirstVisibleLine(w.hSci), c.line) << label;
            }
        }
        // What was typed went to the box, and no key reached the editor.
        EXPECT_EQ(Text(), FiftyLines()) << label;
    }
}

TEST_F(GoToLineTest, TheNextBoxOffersTheLastLineAndTheFileKeepsIt) {
    WriteSample(FiftyLines());
    MainWindow& w = OpenShown();
    ASSERT_TRUE(Go(w, "10", Close::Ok).shown);
    // Moves the caret away, so the " 10" offered next can come only from the remembered number and
    // not from the caret's line.
    SCI_GotoLine(w.hSci, 40);
    const GoToSeen next = Go(w, std::nullopt, Close::Enter);
    EXPECT_EQ(next.offered, " 10");
    EXPECT_EQ(next.selected, " 10");
    EXPECT_EQ(SCI_GetCurrentPos(w.hSci), SCI_PositionFromLine(w.hSci, 9));
    EXPECT_EQ(SCI_GetFirstVisibleLine(w.hSci), 9);
    w.close();
    // Closing the window writes the settings; the number is read back from the file.
    EXPECT_EQ(Saved().first.LastGoTo, 10);
}

TEST_F(GoToLineTest, OpensCentredOnTheWindowAndStaysOnTheScreen) {
    // An ordinary place, the corner of the screen, and one partly or wholly off it, where centring
    // on the window would take the box off the screen too.
    const QPoint corners[] = {{200, 200}, {0, 0}, {-500, -500}};
    for (const QPoint& corner : corners) {
        MainWindow& w = OpenShown();
        PlaceCorner(w, corner);
        ASSERT_EQ(w.frameGeometry().topLeft(), corner);
        const GoToSeen seen = Go(w, std::nullopt, Close::Cancel);
        ASSERT_TRUE(seen.shown);
        const QRect room = w.screen()->availableGeometry();
        // Within the frame's width: the frame is not known before the box is shown.
        if (room.contains(w.frameGeometry())) {
            // Centres are compared, with up to 8 pixels allowed each way, and just when the window
            // itself fits on the screen.
            const QPoint off = seen.frame.center() - w.frameGeometry().center();
            EXPECT_LE(std::abs(off.x()), 8) << corner.x() << "," << corner.y();
            EXPECT_LE(std::abs(off.y()), 8) << corner.x() << "," << corner.y();
        }
        // The screen is widened by 8 pixels on each side for the same reason, and this check holds
        // for all three corners.
        EXPECT_TRUE(room.adjusted(-8, -8, 8, 8).contains(seen.frame))
            << corner.x() << "," << corner.y();
        // The next corner starts with a new window that carries over nothing of this one's
        // position.
        window_.reset();
    }
}

TEST_F(GoToLineTest, ALineInAFoldedBlockIsShown) {
    WriteSample("SUB a\r\n   x = 1\r\n   y = 2\r\nEND SUB\r\n");
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_FoldAll);
    // Makes sure that the fold did hide "y = 2", at index 2; otherwise the check after the jump
    // would pass without any unfolding.
    ASSERT_FALSE(SCI_LineVisible(w.hSci, 2));
    const GoToSeen seen = Go(w, "3", Close::Enter);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(SCI_LineVisible(w.hSci, 2));
    EXPECT_EQ(SCI_LineFromPosition(w.hSci, SCI_GetCurrentPos(w.hSci)), 2);
}

// After a whole-document Format whose blocks do not balance, the status line names the first
// line that did it until the next command, and Ctrl+G offers that line.
TEST_F(GoToLineTest, AnUnbalancedFormatReportsItsLineAndCtrlGOffersIt) {
    WriteSample("SUB a\r\nIF x THEN FOR i = 1 TO 3\r\nPRINT i\r\nNEXT\r\nEND SUB\r\n");
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_Format);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Line 4: NEXT closes nothing open");
    // Nothing is typed, so the jump to index 3 comes from the offered 4, which takes the place of
    // the remembered number while the report stands.
    const GoToSeen seen = Go(w, std::nullopt, Close::Enter);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.offered, " 4");
    EXPECT_EQ(SCI_LineFromPosition(w.hSci, SCI_GetCurrentPos(w.hSci)), 3);
    EXPECT_EQ(w.statusBar()->currentMessage(), "") << "the Go To Line was the next command";

    // Any other command ends the report, and Ctrl+G offers the number last gone to again.
    Dispatch(w, IDC_Format);
    EXPECT_FALSE(w.statusBar()->currentMessage().isEmpty());
    Dispatch(w, IDC_StandardizeComments);
    EXPECT_EQ(w.statusBar()->currentMessage(), "");
    // The jump above may have left 4 here. Setting 2 tells the remembered number apart from the
    // line of the report.
    AppSettings.LastGoTo = 2;
    EXPECT_EQ(Go(w, std::nullopt, Close::Cancel).offered, " 2");
}

TEST_F(GoToLineTest, ABalancedFormatOrAFormattedSelectionReportsNothing) {
    WriteSample("SUB a\r\nFOR i = 1 TO 3\r\nNEXT\r\nEND SUB\r\nNEXT\r\n");
    MainWindow& w = OpenShown();
    SCI_SetSel(w.hSci, 0, 10);
    Dispatch(w, IDC_Format);
    EXPECT_EQ(w.statusBar()->currentMessage(), "") << "a selection is not the whole document";
    // With nothing selected, Format takes the whole document again, now with a text whose blocks
    // balance.
    SCI_SetSel(w.hSci, 0, 0);
    SCI_SetText(w.hSci, "SUB a\r\nFOR i = 1 TO 3\r\nNEXT\r\nEND SUB\r\n");
    Dispatch(w, IDC_Format);
    EXPECT_EQ(w.statusBar()->currentMessage(), "");
}
