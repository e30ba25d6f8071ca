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

namespace {

const std::string kDoc = "Alpha beta ALPHA gamma alpha";

class FindTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        FindMatchCase = 0; // the run's options, as at program start
        FindForward = 0;
    }
    // The window on doc with [anchor, caret) selected and the Find dialog opened over it.
    FindDialog& OpenFind(const std::string& doc, sptr_t anchor, sptr_t caret) {
        WriteSample(doc);
        MainWindow& w = OpenShown();
        SCI_SetSel(w.hSci, anchor, caret);
        Dispatch(w, IDC_Find);
        FindDialog* dialog = OpenFindDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    template <typename T> static T* Control(FindDialog& d, const char* name) {
        T* control = d.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void SetTerm(FindDialog& d, const QString& term) {
        Control<QLineEdit>(d, "FindText")->setText(term);
    }
    static void Click(FindDialog& d, const char* button) {
        Control<QPushButton>(d, button)->click();
    }
    std::pair<sptr_t, sptr_t> Selection() const {
        return {SCI_GetAnchor(window_->hSci), SCI_GetCurrentPos(window_->hSci)};
    }
};

enum class Step { Next, Prev, Enter };

struct SearchCase {
    const char* name;
    const char* term;
    bool matchCase;
    sptr_t anchor, caret;                                     // before the first step
    std::vector<std::tuple<Step, sptr_t, sptr_t, int>> steps; // step, anchor, caret, beeps after
};

TEST_F(FindTest, DirectionCaseAndNoMatch) {
    const SearchCase cases[] = {
        {"Enter at program start searches backwards",
         "alpha",
         false,
         28,
         28,
         {{Step::Enter, 23, 28, 0}, {Step::Enter, 11, 16, 0}, {Step::Enter, 0, 5, 0}}},
        {"after Find Next, Enter goes forwards",
         "alpha",
         false,
         0,
         0,
         {{Step::Next, 0, 5, 0}, {Step::Enter, 11, 16, 0}}},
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
         {{Step::Next, 23, 28, 0}, {Step::Prev, 23, 28, 1}}},
        {"no match: a beep each time, the selection stays",
         "zeta",
         false,
         6,
         10,
         {{Step::Next, 6, 10, 1}, {Step::Next, 6, 10, 2}, {Step::Prev, 6, 10, 3}}},
        {"no wrap-around at the end", "alpha", false, 23, 28, {{Step::Next, 23, 28, 1}}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FindMatchCase = 0;
        FindForward = 0;
        FindDialog& d = OpenFind(kDoc, c.anchor, c.caret);
        SetTerm(d, c.term);
        Control<QCheckBox>(d, "CaseSensitive")->setChecked(c.matchCase);
        const int beepsBefore = BeepCount();
        for (const auto& [step, anchor, caret, beeps] : c.steps) {
            if (step == Step::Next) Click(d, "FindNext");
            if (step == Step::Prev) Click(d, "FindPrev");
            if (step == Step::Enter)
                QTest::keyClick(Control<QLineEdit>(d, "FindText"), Qt::Key_Return);
            EXPECT_EQ(Selection(), std::make_pair(anchor, caret));
            EXPECT_EQ(BeepCount() - beepsBefore, beeps);
        }
        EXPECT_EQ(FindMatchCase, c.matchCase ? 1 : 0);
        d.close();
    }
}

TEST_F(FindTest, TheSelectionBecomesTheTermWithItsLineBreaks) {
    FindDialog& d = OpenFind("a\r\nb\r\nc a\r\nb", 0, 4);
    EXPECT_EQ(AppSettings.SearchTermD, "a\r\nb");
    Click(d, "FindNext");
    EXPECT_EQ(Selection(), std::make_pair(sptr_t{8}, sptr_t{12}));
}

TEST_F(FindTest, WithNothingSelectedTheBoxShowsTheLastTerm) {
    WriteIni("SearchTermD=gamma\nReplaceTermD=delta\n");
    FindDialog& d = OpenFind(kDoc, 3, 3);
    EXPECT_EQ(Control<QLineEdit>(d, "FindText")->text(), "gamma");
    EXPECT_EQ(Control<QLineEdit>(d, "ReplaceText")->text(), "delta");
}

TEST_F(FindTest, ReplaceChangesTheMatchAndFindsTheNext) {
    FindDialog& d = OpenFind(kDoc, 0, 0);
    SetTerm(d, "alpha");
    Control<QLineEdit>(d, "ReplaceText")->setText("omega");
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
    std::string text;
    sptr_t anchor, caret;
    int beeps;
};
using Presses = std::vector<Pressed>;

struct ReplaceCase {
    const char* name;
    bool matchCase;
    Step direction;       // the last search before the first press
    sptr_t anchor, caret; // before the first press
    Presses presses;
    const char* replacement = "XX";
    std::string doc = kDoc;
    const char* term = "alpha";
};

TEST_F(FindTest, ReplaceOnlyReplacesAMatch) {
    // kDoc: Alpha 0-5, beta 6-10, ALPHA 11-16, gamma 17-22, alpha 23-28.
    const std::string once = "Alpha beta XX gamma alpha";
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
         Presses{{kDoc, 25, 25, 1}}},
        {"beyond ASCII only the same bytes match, as in Find Next", false, Step::Next, 0, 3,
         Presses{{"\xC9T\xC9 \xE9t\xE9", 4, 7, 0}, {"\xC9T\xC9 XX", 6, 6, 1}}, "XX",
         "\xC9T\xC9 \xE9t\xE9", "\u00E9t\u00E9"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FindDialog& d = OpenFind(c.doc, c.anchor, c.caret);
        SetTerm(d, QString::fromUtf8(c.term));
        Control<QLineEdit>(d, "ReplaceText")->setText(c.replacement);
        Control<QCheckBox>(d, "CaseSensitive")->setChecked(c.matchCase);
        FindForward = c.direction == Step::Next ? 1 : 0;
        const int beepsBefore = BeepCount();
        for (const Pressed& after : c.presses) {
            Click(d, "ReplaceButton");
            EXPECT_EQ(Text(), after.text);
            EXPECT_EQ(Selection(), std::make_pair(after.anchor, after.caret));
            EXPECT_EQ(BeepCount() - beepsBefore, after.beeps);
        }
        EXPECT_EQ(AppSettings.ReplaceTermD, c.replacement);
        d.close();
    }
}

TEST_F(FindTest, EscSearchesOnceMoreAndTheCloseBoxDoesNot) {
    FindDialog& d = OpenFind(kDoc, 28, 28);
    SetTerm(d, "alpha");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(OpenFindDialog(), nullptr);
    EXPECT_EQ(Selection(), std::make_pair(sptr_t{23}, sptr_t{28})) << "backwards, once";

    Dispatch(*window_, IDC_Find);
    ASSERT_NE(OpenFindDialog(), nullptr);
    const auto before = Selection();
    OpenFindDialog()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenFindDialog(), nullptr);
    EXPECT_EQ(Selection(), before) << "no search";
}

TEST_F(FindTest, TermsAreSavedOnCloseAndCutTo259) {
    FindDialog& d = OpenFind(kDoc, 0, 0);
    SetTerm(d, QString(300, 'x'));
    Control<QLineEdit>(d, "ReplaceText")->setText(QString(300, 'y'));
    SCI_SetSel(window_->hSci, 0, 5);
    Click(d, "ReplaceButton");
    EXPECT_EQ(AppSettings.SearchTermD, std::string(259, 'x'));
    EXPECT_EQ(AppSettings.ReplaceTermD, std::string(259, 'y'));
    d.close();
    const auto [saved, rect] = Saved();
    EXPECT_EQ(saved.SearchTermD, std::string(259, 'x'));
    EXPECT_EQ(saved.ReplaceTermD, std::string(259, 'y'));

    SCI_SetText(window_->hSci, std::string(300, 'z'));
    SCI_SetSel(window_->hSci, 0, 300);
    Dispatch(*window_, IDC_Find);
    EXPECT_EQ(AppSettings.SearchTermD, std::string(259, 'z')) << "a long selection is cut too";
}

TEST_F(FindTest, AFailedSaveOnCloseIsShown) {
    ini_ = folder_ + "no-such-folder/zorvane.ini";
    FindDialog& d = OpenFind(kDoc, 0, 0);
    const BoxSeen box = CloseNextMessageBox([&] { d.close(); });
    ASSERT_TRUE(box.shown);
    EXPECT_TRUE(box.text.contains("no-such-folder")) << box.text.toStdString();
}

TEST_F(FindTest, OneModelessDialogWithTheControlsInTabOrder) {
    FindDialog& d = OpenFind(kDoc, 0, 0);
    EXPECT_EQ(d.windowTitle(), "Find");
    EXPECT_FALSE(d.isModal());
    EXPECT_TRUE(window_->isEnabled()) << "the main window stays usable";
    EXPECT_EQ(d.pos(), window_->mapToGlobal(QPoint(100, 100)));
    QStringList labels;
    for (const QLabel* label : d.findChildren<QLabel*>()) labels << label->text();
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
    EXPECT_EQ(next.topLeft(), QPoint(find.right() + 11, 10));
    EXPECT_EQ(replace.topLeft(), next.topLeft() + QPoint(0, 60));
    EXPECT_EQ(d.size(), QSize(next.right() + 11, 100));
    for (QWidget* c : d.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(c) || !c->isVisible()) continue;
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
    }
    int widest = 0;
    for (const QLabel* label : d.findChildren<QLabel*>())
        widest = std::max(widest, label->sizeHint().width());
    for (const QPushButton* button : d.findChildren<QPushButton*>())
        widest = std::max(widest, button->sizeHint().width());
    if (widest <= 80) {
        EXPECT_EQ(d.size(), QSize(340, 100)) << "exactly the Windows size where the font allows";
        EXPECT_EQ(find.topLeft(), QPoint(90, 10));
    }

    QStringList order;
    QWidget* w = Control<QLineEdit>(d, "FindText");
    for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"FindText", "ReplaceText", "FindNext", "FindPrev",
                                  "ReplaceButton", "ReplaceAllButton", "CaseSensitive"}));

    // A second Find brings the same dialog to the front; editing goes on meanwhile.
    Dispatch(*window_, IDC_IndentSize0 + 2);
    EXPECT_EQ(AppSettings.IndentSize, 2);
    Dispatch(*window_, IDC_FindShortcut);
    EXPECT_EQ(OpenFindDialog(), &d);
    EXPECT_EQ(window_->findChildren<FindDialog*>().size(), 1);
}

} // namespace
