// The Find dialog: the term, the direction, case, no match, Replace, closing and saving.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "editor/Beep.h"
#include "search/FindDialog.h"
#include "search/SciFindText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <Qsci/qsciscintillabase.h>

namespace {

// The term "alpha" occurs three times in three spellings, so one text serves the tests with and
// without match case. The first match starts at 0 and the last ends at 28, the end of the text, so
// a search that goes past either one must wrap or fail.
const std::string kDoc = "Alpha beta ALPHA gamma alpha";

// Tests open the window through OpenFind, set the dialog's controls by object name, press its
// buttons, then read the result back from the editor, the beep count, the status line and
// AppSettings.
class FindTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Both options are globals that outlive the window. The F3 test below leaves FindMatchCase
        // at 1, which would make a later search for "alpha" skip "Alpha" and "ALPHA".
        FindMatchCase = 0; // the run's options, as at program start
        FindForward = 0;
    }
    // The window on doc with [anchor, caret) selected and the Find dialog opened over it.
    FindDialog& OpenFind(const std::string& doc, sptr_t anchor, sptr_t caret) {
        // The sample has to exist before the window opens, and the selection has to be set before
        // the command is sent, because Find takes selected text as its term. A test that wants
        // another term calls SetTerm afterwards.
        WriteSample(doc);
        MainWindow& w = OpenShown();
        SCI_SetSel(w.hSci, anchor, caret);
        Dispatch(w, IDC_Find);
        FindDialog* dialog = OpenFindDialog();
        // EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns a reference.
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Looks a control up by type and object name together; a control of another type under the
    // same name counts as absent. The name goes into the failure message.
    template <typename T> static T* Control(FindDialog& d, const char* name) {
        T* control = d.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Replaces the whole content of the box, including a term that the Find command put there from
    // the selection.
    static void SetTerm(FindDialog& d, const QString& term) {
        Control<QLineEdit>(d, "FindText")->setText(term);
    }
    // Goes through the button's own click(), which does nothing on a disabled button, so such a
    // press shows up as a selection or text that did not change.
    static void Click(FindDialog& d, const char* button) {
        Control<QPushButton>(d, button)->click();
    }
    // Anchor first, caret second, so the pair also tells the direction of the selection: a match
    // selected backwards would read {5, 0} and fail against {0, 5}.
    std::pair<sptr_t, sptr_t> Selection() const {
        return {SCI_GetAnchor(window_->hSci), SCI_GetCurrentPos(window_->hSci)};
    }
};

// Next and Prev press the dialog's buttons, while Enter and ShiftEnter are keys sent to the search
// box. ReplaceCase uses the first two to name a direction.
enum class Step { Next, Prev, Enter, ShiftEnter };

// One row of the search table. Its steps run in one dialog, each from the selection the step
// before it left. The fields are filled by position, so a row that sets said must spell out wrap,
// wholeWord and regExp as well.
struct SearchCase {
    const char* name;
    const char* term;
    bool matchCase;
    sptr_t anchor, caret;                                     // before the first step
    // The beeps are a running total for the row, not a count for the step: three failed searches
    // in a row read 1, 2, 3.
    std::vector<std::tuple<Step, sptr_t, sptr_t, int>> steps; // step, anchor, caret, beeps after
    bool wrap = true;
    bool wholeWord = false;
    bool regExp = false;
    // Left empty, the status line is not checked for the row.
    QString said = {}; // the status line after the last step
};

// Searches start beyond the current selection in the direction of the step: from 0-5 Find Next
// goes to 11-16, not to 0-5 again. With match case on, "alpha" from 0 passes over 0-5 and 11-16
// and lands on 23-28; Find Prev from there has nothing before it and, with wrapping off, beeps and
// leaves 23-28 selected. The pattern "[ab]l" backwards from 28 selects two characters, 23-25 and
// then 11-13, since "AL" matches with case off.
TEST_F(FindTest, DirectionCaseAndNoMatch) {
    const SearchCase cases[] = {
        {"Enter in the search box is Find Next, downwards",
         "alpha",
         false,
         0,
         0,
         {{Step::Enter, 0, 5, 0}, {Step::Enter, 11, 16, 0}, {Step::Enter, 23, 28, 0}}},
        {"Shift+Enter is Find Prev",
         "alpha",
         false,
         28,
         28,
         {{Step::ShiftEnter, 23, 28, 0}, {Step::ShiftEnter, 11, 16, 0}, {Step::Enter, 23, 28, 0}}},
        {"Next and Prev step between neighbours",
         "alpha",
         false,
         0,
         0,
         {{Step::Next, 0, 5, 0}, {Step::Next, 11, 16, 0}, {Step::Prev, 0, 5, 0}}},
        {"case sensitive finds only the exact case",
         "alpha",
         true,
         0,
         0,
         {{Step::Next, 23, 28, 0}, {Step::Prev, 23, 28, 1}},
         false},
        {"no match: a beep each time, the selection stays",
         "zeta",
         false,
         6,
         10,
         {{Step::Next, 6, 10, 1}, {Step::Next, 6, 10, 2}, {Step::Prev, 6, 10, 3}},
         true,
         false,
         false,
         "Not found: zeta"},
        {"Wrap around off: no match after the last",
         "alpha",
         false,
         23,
         28,
         {{Step::Next, 23, 28, 1}},
         false},
        {"Wrap around: on from the start after the last match",
         "alpha",
         false,
         23,
         28,
         {{Step::Next, 0, 5, 0}},
         true,
         false,
         false,
         "Wrapped"},
        {"Wrap around backwards: on from the end before the first match",
         "alpha",
         false,
         0,
         5,
         {{Step::Prev, 23, 28, 0}},
         true,
         false,
         false,
         "Wrapped"},
        {"Whole word: part of a word is no match",
         "lph",
         false,
         0,
         0,
         {{Step::Next, 0, 0, 1}},
         true,
         true},
        {"Whole word: the word itself is",
         "beta",
         false,
         0,
         0,
         {{Step::Next, 6, 10, 0}},
         true,
         true},
        {"Regular expression", "g.m+a", false, 0, 0, {{Step::Next, 17, 22, 0}}, true, false, true},
        {"Regular expression backwards",
         "[ab]l",
         false,
         28,
         28,
         {{Step::Prev, 23, 25, 0}, {Step::Prev, 11, 13, 0}},
         true,
         false,
         true},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left these set, so they go back to 0 before the dialog opens.
        // The other options need no reset, because their check boxes are set below for each row.
        FindMatchCase = 0;
        FindForward = 0;
        FindDialog& d = OpenFind(kDoc, c.anchor, c.caret);
        // Has to follow OpenFind. The "zeta" row opens with "beta" selected at 6-10, and that word
        // would otherwise be the term, found without a beep.
        SetTerm(d, c.term);
        Control<QCheckBox>(d, "CaseSensitive")->setChecked(c.matchCase);
        Control<QCheckBox>(d, "WrapAround")->setChecked(c.wrap);
        Control<QCheckBox>(d, "WholeWord")->setChecked(c.wholeWord);
        Control<QCheckBox>(d, "RegularExpression")->setChecked(c.regExp);
        // BeepCount runs on across rows and tests, so the checks use the difference from this
        // value.
        const int beepsBefore = BeepCount();
        // Selection and beeps are checked after each step, so a wrong step in the middle cannot be
        // hidden by a later one that ends in the right place.
        for (const auto& [step, anchor, caret, beeps] : c.steps) {
            if (step == Step::Next) Click(d, "FindNext");
            if (step == Step::Prev) Click(d, "FindPrev");
            if (step == Step::Enter)
                QTest::keyClick(Control<QLineEdit>(d, "FindText"), Qt::Key_Return);
            // The same key with Shift must turn the direction round: from 28 it selects 23-28 and
            // then 11-16, and a plain Enter after that goes forward to 23-28 again.
            if (step == Step::ShiftEnter)
                QTest::keyClick(Control<QLineEdit>(d, "FindText"), Qt::Key_Return,
                                Qt::ShiftModifier);
            EXPECT_EQ(Selection(), std::make_pair(anchor, caret));
            EXPECT_EQ(BeepCount() - beepsBefore, beeps);
        }
        if (!c.said.isEmpty()) {
            EXPECT_EQ(window_->statusBar()->currentMessage(), c.said);
        }
        // The searches must have carried the check boxes over into the options. Match case is held
        // in a global, the other three in AppSettings, where F3 finds them without a dialog.
        EXPECT_EQ(FindMatchCase, c.matchCase ? 1 : 0);
        EXPECT_EQ(AppSettings.FindWrap, c.wrap ? 1 : 0);
        EXPECT_EQ(AppSettings.FindWholeWord, c.wholeWord ? 1 : 0);
        EXPECT_EQ(AppSettings.FindRegExp, c.regExp ? 1 : 0);
        d.close();
    }
}

// The text holds the two-line term twice. The first, "a", CR, LF, "b", is the selection 0-4; the
// second starts after "c " at 8 and ends at 12. Both line-break characters must survive the way
// into the term, or the second one would not be found at 8-12.
TEST_F(FindTest, TheSelectionBecomesTheTermWithItsLineBreaks) {
    FindDialog& d = OpenFind("a\r\nb\r\nc a\r\nb", 0, 4);
    EXPECT_EQ(AppSettings.SearchTermD, "a\r\nb");
    Click(d, "FindNext");
    EXPECT_EQ(Selection(), std::make_pair(sptr_t{8}, sptr_t{12}));
}

TEST_F(FindTest, WithNothingSelectedTheBoxShowsTheLastTerm) {
    // Written before the window opens, since the settings are read from the ini file on the way to
    // the open dialog.
    WriteIni("SearchTermD=gamma\nReplaceTermD=delta\n");
    // The caret stands inside "Alpha" with nothing selected. The word under the caret is not taken
    // as the term, so the saved "gamma" shows.
    FindDialog& d = OpenFind(kDoc, 3, 3);
    EXPECT_EQ(Control<QLineEdit>(d, "FindText")->text(), "gamma");
    EXPECT_EQ(Control<QLineEdit>(d, "ReplaceText")->text(), "delta");
}

// "omega" is as long as "alpha", so the offsets do not shift: the matches after the first stay at
// 11-16 and 23-28. Find Next also sets the direction in which Replace goes on, because SetUp left
// FindForward at 0. The replacement goes in as typed, also for "ALPHA".
TEST_F(FindTest, ReplaceChangesTheMatchAndFindsTheNext) {
    FindDialog& d = OpenFind(kDoc, 0, 0);
    SetTerm(d, "alpha");
    Control<QLineEdit>(d, "ReplaceText")->setText("omega");
    // The replacement box is read when a replace button is pressed. Until then AppSettings keeps
    // the old term, here the empty one.
    EXPECT_EQ(AppSettings.ReplaceTermD, "") << "typing alone does not change the term";
    Click(d, "FindNext");
    Click(d, "ReplaceButton");
    EXPECT_EQ(Text(), "omega beta ALPHA gamma alpha");
    EXPECT_EQ(Selection(), std::make_pair(sptr_t{11}, sptr_t{16})) << "the next match";
    EXPECT_EQ(AppSettings.ReplaceTermD, "omega");
    Click(d, "ReplaceButton");
    EXPECT_EQ(Text(), "omega beta omega gamma alpha");
    EXPECT_EQ(Selection(), std::make_pair(sptr_t{23}, sptr_t{28}));
}

// After one press of Replace: the text, the selection and the beeps so far.
struct Pressed {
    // The whole document after the press, not just the replaced part, so a change in the wrong
    // place is seen too.
    std::string text;
    sptr_t anchor, caret;
    // Counted from the start of the row, as in SearchCase.
    int beeps;
};
using Presses = std::vector<Pressed>;

// One row of the Replace table: the starting selection, the direction and what must hold after
// each press. The trailing defaults suit most rows; a row that changes a later one has to repeat
// those before it.
struct ReplaceCase {
    const char* name;
    bool matchCase;
    Step direction;       // the last search before the first press
    sptr_t anchor, caret; // before the first press
    Presses presses;
    const char* replacement = "XX";
    // Written to the sample as these raw bytes. The accented rows use one byte per letter, \xE9,
    // while the expected text holds UTF-8, so they also cover the conversion on loading.
    std::string doc = kDoc;
    const char* term = "alpha";
    bool wrap = true;
};

// A press replaces the selection when it is exactly a match under the current options, then
// selects the next match. Otherwise it leaves the text alone and just searches, so a replacement
// can take two presses.
TEST_F(FindTest, ReplaceOnlyReplacesAMatch) {
    // kDoc: Alpha 0-5, beta 6-10, ALPHA 11-16, gamma 17-22, alpha 23-28.
    const std::string once = "Alpha beta XX gamma alpha";
    // Later offsets move by the difference in length. "XX" is three shorter than "ALPHA", so the
    // last match goes from 23 to 20; an empty replacement of "Alpha" moves the next from 11 to 6.
    // Backwards nothing moves, as the next match lies before the change. With match case on, the
    // selected "ALPHA" is passed over for 23-28; the second press replaces that, finds no other
    // "alpha" even after wrapping, beeps and leaves the caret behind "XX" at 23 + 2 = 25.
    const ReplaceCase cases[] = {
        {"another word selected: the next match is selected, then replaced", false, Step::Next, 6,
         10, Presses{{kDoc, 11, 16, 0}, {once, 20, 25, 0}}},
        {"case off: the term in other letter case is a match", false, Step::Next, 11, 16,
         Presses{{once, 20, 25, 0}}},
        {"case on: the term in other letter case is not a match", true, Step::Next, 11, 16,
         Presses{{kDoc, 23, 28, 0}, {"Alpha beta ALPHA gamma XX", 25, 25, 1}}},
        {"an empty replacement deletes the match", false, Step::Next, 0, 5,
         Presses{{" beta ALPHA gamma alpha", 6, 11, 0}, {" beta  gamma alpha", 13, 18, 0}}, ""},
        {"backwards: the match before the selection, then the one before that", false, Step::Prev,
         17, 22, Presses{{kDoc, 11, 16, 0}, {once, 0, 5, 0}}},
        {"a selection holding the term and more is not a match", false, Step::Next, 11, 22,
         Presses{{kDoc, 23, 28, 0}}},
        {"a selection holding part of the term is not a match", false, Step::Next, 0, 4,
         Presses{{kDoc, 11, 16, 0}}},
        {"nothing selected: the next match is selected", false, Step::Next, 3, 3,
         Presses{{kDoc, 11, 16, 0}}},
        {"no match to select: a beep, nothing changes", false, Step::Next, 25, 25,
         Presses{{kDoc, 25, 25, 1}}, "XX", kDoc, "alpha", false},
        {"beyond ASCII letters match in either case, as in Find Next", false, Step::Next, 0, 5,
         Presses{{"XX \u00E9t\u00E9", 3, 8, 0}, {"XX XX", 5, 5, 1}}, "XX", "\xC9T\xC9 \xE9t\xE9",
         "\u00E9t\u00E9"},
        {"beyond ASCII with Match case only the same letters match", true, Step::Next, 0, 5,
         Presses{{"\u00C9T\u00C9 \u00E9t\u00E9", 6, 11, 0}, {"\u00C9T\u00C9 XX", 8, 8, 1}}, "XX",
         "\xC9T\xC9 \xE9t\xE9", "\u00E9t\u00E9"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FindDialog& d = OpenFind(c.doc, c.anchor, c.caret);
        // The term is UTF-8 in the source, unlike the document bytes, and has to be decoded as
        // such for the accented rows to match.
        SetTerm(d, QString::fromUtf8(c.term));
        Control<QLineEdit>(d, "ReplaceText")->setText(c.replacement);
        Control<QCheckBox>(d, "CaseSensitive")->setChecked(c.matchCase);
        Control<QCheckBox>(d, "WrapAround")->setChecked(c.wrap);
        // Set directly instead of by pressing Find Next or Find Prev, which would move the
        // selection that the row starts from.
        FindForward = c.direction == Step::Next ? 1 : 0;
        const int beepsBefore = BeepCount();
        for (const Pressed& after : c.presses) {
            Click(d, "ReplaceButton");
            EXPECT_EQ(Text(), after.text);
            EXPECT_EQ(Selection(), std::make_pair(after.anchor, after.caret));
            EXPECT_EQ(BeepCount() - beepsBefore, after.beeps);
        }
        // The replacement is taken up even by a press that just searched, as in the rows whose
        // single press leaves kDoc unchanged.
        EXPECT_EQ(AppSettings.ReplaceTermD, c.replacement);
        d.close();
    }
}

TEST_F(FindTest, EscAndTheCloseBoxCloseWithoutASearch) {
    FindDialog& d = OpenFind(kDoc, 28, 28);
    // "alpha" does occur in the text, so a search set off by closing would move the caret away
    // from 28 and be noticed.
    SetTerm(d, "alpha");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(OpenFindDialog(), nullptr);
    EXPECT_EQ(Selection(), std::make_pair(sptr_t{28}, sptr_t{28})) << "no search";

    Dispatch(*window_, IDC_Find);
    // The dialog is looked up again from here on, because d refers to the one that was closed
    // above.
    ASSERT_NE(OpenFindDialog(), nullptr);
    const auto before = Selection();
    OpenFindDialog()->close();
    // Lets the event loop deal with whatever the close has posted before the dialog is looked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenFindDialog(), nullptr);
    EXPECT_EQ(Selection(), before) << "no search";
}

// The limit is 259 characters for both terms, and it holds on two ways in: from the boxes and from
// the selection.
TEST_F(FindTest, TermsAreSavedOnCloseAndCutTo259) {
    FindDialog& d = OpenFind(kDoc, 0, 0);
    SetTerm(d, QString(300, 'x'));
    Control<QLineEdit>(d, "ReplaceText")->setText(QString(300, 'y'));
    // "Alpha" is not a match for the row of x, so Replace changes no text here; the press is
    // needed to take both terms over from the boxes.
    SCI_SetSel(window_->hSci, 0, 5);
    Click(d, "ReplaceButton");
    EXPECT_EQ(AppSettings.SearchTermD, std::string(259, 'x'));
    EXPECT_EQ(AppSettings.ReplaceTermD, std::string(259, 'y'));
    d.close();
    // Reads the settings back from the saved file, which shows that closing the dialog is enough
    // and the window need not close first.
    const auto [saved, rect] = Saved();
    EXPECT_EQ(saved.SearchTermD, std::string(259, 'x'));
    EXPECT_EQ(saved.ReplaceTermD, std::string(259, 'y'));

    // The dialog is closed by now, so the next Find opens it anew and takes its term from the 300
    // selected characters.
    SCI_SetText(window_->hSci, std::string(300, 'z'));
    SCI_SetSel(window_->hSci, 0, 300);
    Dispatch(*window_, IDC_Find);
    EXPECT_EQ(AppSettings.SearchTermD, std::string(259, 'z')) << "a long selection is cut too";
}

TEST_F(FindTest, AFailedSaveOnCloseIsShown) {
    // The folder does not exist, so the settings file cannot be written. The path is set before
    // the window opens.
    ini_ = folder_ + "no-such-folder/zorvane.ini";
    FindDialog& d = OpenFind(kDoc, 0, 0);
    // The close runs inside CloseNextMessageBox because the error box has to be answered while
    // d.close() is still under way.
    const BoxSeen box = CloseNextMessageBox([&] { d.close(); });
    ASSERT_TRUE(box.shown);
    EXPECT_TRUE(box.text.contains("no-such-folder")) << box.text.toStdString();
}

// Covers the dialog's place and layout, the tab order and what happens to a second Find. Positions
// are mostly compared with one another, because the width of the captions depends on the font.
TEST_F(FindTest, OneModelessDialogWithTheControlsInTabOrder) {
    FindDialog& d = OpenFind(kDoc, 0, 0);
    EXPECT_EQ(d.windowTitle(), "Find and Replace");
    EXPECT_FALSE(d.isModal());
    EXPECT_TRUE(window_->isEnabled()) << "the main window stays usable";
    EXPECT_EQ(d.pos(), window_->mapToGlobal(QPoint(100, 100)));
    QStringList labels;
    for (const QLabel* label : d.findChildren<QLabel*>()) labels << label->text();
    // findChildren returns the labels in child order, so this also fixes the order of the two, not
    // just their texts.
    EXPECT_EQ(labels, (QStringList{"Find This:", "Replace With:"}));
    EXPECT_EQ(Control<QCheckBox>(d, "CaseSensitive")->text(), "Case Sensitive");
    EXPECT_EQ(Control<QPushButton>(d, "FindNext")->text(), "Find Next");

    // The Windows layout, widened only where this font's captions need it: rows at 10, 40 and
    // 70, labels | boxes 150 wide | buttons, and no caption cut.
    const QRect find = Control<QLineEdit>(d, "FindText")->geometry();
    const QRect replaceBox = Control<QLineEdit>(d, "ReplaceText")->geometry();
    const QRect next = Control<QPushButton>(d, "FindNext")->geometry();
    const QRect replace = Control<QPushButton>(d, "ReplaceButton")->geometry();
    EXPECT_EQ(find.size(), QSize(150, 20));
    EXPECT_EQ(replaceBox.topLeft(), find.topLeft() + QPoint(0, 30));
    // QRect::right() is left + width - 1, so + 11 leaves a gap of 10 pixels. A box at 90 and 150
    // wide has right() 239, which puts the button at 250.
    EXPECT_EQ(next.topLeft(), QPoint(find.right() + 11, 10));
    EXPECT_EQ(replace.topLeft(), next.topLeft() + QPoint(0, 60));
    EXPECT_EQ(d.height(), 130) << "a row of search options below the Windows layout";
    EXPECT_GE(d.width(), next.right() + 11);
    for (const char* box : {"WrapAround", "WholeWord", "RegularExpression"})
        EXPECT_EQ(Control<QCheckBox>(d, box)->y(), 100) << box;
    // No visible control may be narrower than its caption needs. The line edits are left out,
    // since their width is fixed at 150 whatever their size hint says.
    for (QWidget* c : d.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(c) || !c->isVisible()) continue;
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
    }
    // The boxes have to start at 90 just when the widest caption, label or button, needs 80 pixels
    // or less. With a wider font the relative checks above are what remains.
    int widest = 0;
    for (const QLabel* label : d.findChildren<QLabel*>())
        widest = std::max(widest, label->sizeHint().width());
    for (const QPushButton* button : d.findChildren<QPushButton*>())
        widest = std::max(widest, button->sizeHint().width());
    if (widest <= 80) {
        EXPECT_EQ(find.topLeft(), QPoint(90, 10)) << "the Windows layout where the font allows";
    }

    QStringList order;
    QWidget* w = Control<QLineEdit>(d, "FindText");
    // Takes the first seven stops of the focus chain. The chain also holds widgets that Tab passes
    // over, such as labels, and the inner loop skips them. It comes to an end because the chain is
    // a ring and FindText itself takes Tab focus.
    for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"FindText", "ReplaceText", "FindNext", "FindPrev",
                                  "ReplaceButton", "ReplaceAllButton", "CaseSensitive"}));

    // A second Find brings the same dialog to the front; editing goes on meanwhile.
    Dispatch(*window_, IDC_IndentSize0 + 2);
    // The command has taken effect while the dialog was open, so the dialog does not hold up the
    // main window.
    EXPECT_EQ(AppSettings.IndentSize, 2);
    Dispatch(*window_, IDC_FindShortcut);
    EXPECT_EQ(OpenFindDialog(), &d);
    // The address check alone would miss a second, hidden dialog; counting the window's children
    // does not.
    EXPECT_EQ(window_->findChildren<FindDialog*>().size(), 1);
}

} // namespace

namespace {

// Gives the temporary message of the status bar, an empty string when there is none.
QString StatusMessage(MainWindow& w) {
    return w.statusBar()->currentMessage();
}

} // namespace

TEST_F(FindTest, F3AndShiftF3SearchAgainWithoutTheDialog) {
    WriteSample(kDoc);
    MainWindow& w = OpenShown();
    // Set after the window has opened, because the settings from the ini file are in place by then
    // and would otherwise replace it.
    AppSettings.SearchTermD = "alpha";
    w.hSci->setFocus();
    SCI_SetSel(w.hSci, 0, 0);
    // Taken once for the whole test: the count must stay the same up to the last F3, which adds
    // exactly one beep.
    const int beeps = BeepCount();
    QTest::keyClick(w.hSci, Qt::Key_F3);
    EXPECT_EQ(Selection(), (std::pair<sptr_t, sptr_t>{0, 5}));
    QTest::keyClick(w.hSci, Qt::Key_F3);
    EXPECT_EQ(Selection(), (std::pair<sptr_t, sptr_t>{11, 16}));
    QTest::keyClick(w.hSci, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::pair<sptr_t, sptr_t>{0, 5}));
    EXPECT_EQ(OpenFindDialog(), nullptr) << "no dialog";

    // Match case as last set: only the exact "ALPHA" matches.
    FindMatchCase = 1;
    // The selection is at 0-5 here, so the next exact "ALPHA" is the one at 11-16.
    AppSettings.SearchTermD = "ALPHA";
    QTest::keyClick(w.hSci, Qt::Key_F3);
    EXPECT_EQ(Selection(), (std::pair<sptr_t, sptr_t>{11, 16}));
    EXPECT_EQ(BeepCount(), beeps);

    // Nothing further: the search goes on from the start and says so.
    QTest::keyClick(w.hSci, Qt::Key_F3);
    // The only exact match is found again after wrapping, so the selection looks untouched. The
    // missing beep and "Wrapped" tell it from a failed search.
    EXPECT_EQ(Selection(), (std::pair<sptr_t, sptr_t>{11, 16}));
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_EQ(StatusMessage(w), "Wrapped");

    // Without wrapping: the beep, and the status line says what was not found.
    AppSettings.FindWrap = 0;
    // From 16 to the end there is no other "ALPHA", and without wrapping the selection must stay
    // as it is.
    QTest::keyClick(w.hSci, Qt::Key_F3);
    EXPECT_EQ(Selection(), (std::pair<sptr_t, sptr_t>{11, 16}));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(StatusMessage(w), "Not found: ALPHA");
}

TEST_F(FindTest, F3WithoutATermOpensTheDialog) {
    WriteSample(kDoc);
    MainWindow& w = OpenShown();
    // An empty term leaves F3 nothing to search for. Shift+F3 stands in for both directions here.
    AppSettings.SearchTermD.clear();
    w.hSci->setFocus();
    QTest::keyClick(w.hSci, Qt::Key_F3, Qt::ShiftModifier);
    FindDialog* d = OpenFindDialog();
    ASSERT_NE(d, nullptr);
    // focusWidget() names the control that has the focus inside the dialog or gets it on
    // activation, so this does not depend on the dialog being the active window.
    EXPECT_EQ(d->focusWidget(), Control<QLineEdit>(*d, "FindText"));
}

TEST_F(FindTest, CtrlHPutsTheFocusInTheReplacementBox) {
    WriteSample(kDoc);
    MainWindow& w = OpenShown();
    w.hSci->setFocus();
    QTest::keyClick(w.hSci, Qt::Key_H, Qt::ControlModifier);
    FindDialog* d = OpenFindDialog();
    ASSERT_NE(d, nullptr);
    // Activation comes through the event loop, so the test waits for it before it looks at the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->focusWidget(), Control<QLineEdit>(*d, "ReplaceText"))
        << (d->focusWidget() ? d->focusWidget()->objectName().toStdString() : "none");
}

TEST_F(FindTest, NoMatchFromTheDialogSaysSoInTheStatusLine) {
    FindDialog& d = OpenFind(kDoc, 0, 0);
    SetTerm(d, "delta");
    Click(d, "FindNext");
    EXPECT_EQ(StatusMessage(*window_), "Not found: delta");
}

// Replace All covers the whole document unless the selection spans more than one line, in which
// case it stays within the selection. It counts what it replaced in the status line and makes a
// single undo step.
TEST_F(FindTest, ReplaceAllInTheDocumentOrInASelectionOfLines) {
    struct Case {
        const char* name;
        std::string doc;
        sptr_t anchor, caret;
        const char* term;
        const char* replacement;
        bool matchCase;
        std::string expected;
        QString said;
    };
    // In the row with lines each line is 4 bytes, "a1" and its break, so 4-12 covers the second
    // and third and ends right before "a4", which stays. In the row within one line, 0-10 holds
    // one match, yet 3 are replaced. "aa" with "a" turned into "aa" gives "aaaa" and 2: text just
    // put in is not searched again.
    const Case cases[] = {
        {"every match, any case", kDoc, 3, 3, "alpha", "x", false, "x beta x gamma x",
         "3 replaced"},
        {"match case", kDoc, 0, 0, "alpha", "x", true, "Alpha beta ALPHA gamma x", "1 replaced"},
        {"a selection within one line still means the document", kDoc, 0, 10, "alpha", "", false,
         " beta  gamma ", "3 replaced"},
        {"a selection of lines: only its matches", "a1\r\na2\r\na3\r\na4\r\n", 4, 12, "a", "bb",
         false, "a1\r\nbb2\r\nbb3\r\na4\r\n", "2 replaced"},
        {"the replacement holds the term", "aa", 0, 0, "a", "aa", false, "aaaa", "2 replaced"},
        {"nothing to replace", kDoc, 0, 0, "delta", "x", false, kDoc, "Not found: delta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindDialog& d = OpenFind(c.doc, 0, 0);
        // Selected after the dialog has opened at 0,0, so it marks the range for Replace All and
        // does not become the term.
        SCI_SetSel(window_->hSci, c.anchor, c.caret);
        SetTerm(d, c.term);
        Control<QLineEdit>(d, "ReplaceText")->setText(c.replacement);
        Control<QCheckBox>(d, "CaseSensitive")->setChecked(c.matchCase);
        const int beeps = BeepCount();
        Click(d, "ReplaceAllButton");
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(StatusMessage(*window_), c.said);
        EXPECT_EQ(AppSettings.ReplaceTermD, c.replacement);
        // Unchanged text marks the row without a match: one beep, and no empty undo step left
        // behind.
        if (c.expected == c.doc) {
            EXPECT_EQ(BeepCount(), beeps + 1);
            EXPECT_FALSE(SCI_CanUndo(window_->hSci));
        } else {
            // A single undo must bring back the whole text however many matches were replaced, and
            // nothing older may be left to undo.
            SCI_Undo(window_->hSci);
            EXPECT_EQ(Text(), c.doc) << "one undo step";
            EXPECT_FALSE(SCI_CanUndo(window_->hSci));
        }
        d.close();
        // Destroys the window, so the next row starts with a new editor and its own undo history.
        // The dialog is closed before that, while its window still exists.
        window_.reset();
    }
}

TEST_F(FindTest, TheDialogGivesWayToTheMatchItSelects) {
    std::string doc;
    // The match is on line index 12, the thirteenth, with enough lines around it that the dialog
    // can lie over it.
    for (int i = 0; i < 40; ++i) doc += i == 12 ? "    target here\r\n" : "filler line\r\n";
    FindDialog& d = OpenFind(doc, 0, 0);
    window_->resize(900, 800);
    // The new size has to be in effect before positions on the screen are worked out from the
    // editor.
    QCoreApplication::processEvents();
    SetTerm(d, "target");
    SCI_SetFirstVisibleLine(window_->hSci, 0);
    // Put the dialog right over line 13, where the match is.
    const int y = SCI_PointYFromPosition(window_->hSci, SCI_PositionFromLine(window_->hSci, 12));
    const QPoint line = window_->hSci->viewport()->mapToGlobal(QPoint(0, y));
    // The top goes 20 pixels above the line, so the dialog, 130 high inside its frame, covers it.
    d.move(d.x(), line.y() - 20);
    QCoreApplication::processEvents();
    // Checks the starting point: if the dialog did not cover the line, it would have no reason to
    // move and the test would prove nothing.
    ASSERT_TRUE(d.frameGeometry().contains(QPoint(d.frameGeometry().center().x(), line.y())));
    Click(d, "FindNext");
    ASSERT_EQ(SCI_GetSelText(window_->hSci), "target");
    const sptr_t start = SCI_GetSelectionStart(window_->hSci);
    // Worked out after the search, since the view may have scrolled. The width is the distance
    // between the x positions at start and start + 6, the length of "target", and the result is in
    // screen coordinates like the dialog's frame.
    const QRect match(window_->hSci->viewport()->mapToGlobal(
                          QPoint(SCI_PointXFromPosition(window_->hSci, start),
                                 SCI_PointYFromPosition(window_->hSci, start))),
                      QSize(SCI_PointXFromPosition(window_->hSci, start + 6) -
                                SCI_PointXFromPosition(window_->hSci, start),
                            SCI_TextHeight(window_->hSci, 12)));
    EXPECT_FALSE(d.frameGeometry().intersects(match))
        << "dialog " << d.frameGeometry().y() << ".." << d.frameGeometry().bottom() << ", match "
        << match.y() << ".." << match.bottom();
}
