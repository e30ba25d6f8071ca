// The window keys act while the editor has the focus, before the editor's own bindings.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/HelpWindow.h"
#include "search/FindDialog.h"
#include "search/GoToLine.h"
#include "settings/Settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <Qsci/qsciscintillabase.h>

namespace {

// Checks which keys the window takes from the focused editor and which ones it leaves there. Each
// test opens the window, puts the focus in the editor and sends keys to it, then reads the effect
// from the settings, the menus, the clipboard, the text or the windows that opened. The text is
// compared even where a command should not touch it, because a key that also reached the editor
// would show there. FocusEditor has to run after OpenShown, and again when a box has taken the
// activation away.
void FocusEditor(MainWindow& w) {
    w.hSci->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.hSci->hasFocus());
}
} // namespace

TEST_F(WindowTest, CtrlRInEditorResetsIndentSize) {
    MainWindow& w = OpenShown();
    FocusEditor(w);
    // The size is moved away from its default of 3 first, otherwise the reset would change nothing
    // that can be seen.
    Dispatch(w, IDC_IndentSize0 + 6);
    ASSERT_EQ(AppSettings.IndentSize, 6);
    const BoxSeen asked = PressInNextMessageBox(
        [&] { QTest::keyClick(w.hSci, Qt::Key_R, Qt::ControlModifier); }, QMessageBox::Yes);
    EXPECT_EQ(asked.text, "Reset the formatting settings to their defaults?");
    EXPECT_EQ(AppSettings.IndentSize, 3);
    EXPECT_TRUE(MenuItem(w, IDC_IndentSize0 + 3)->isChecked());
    EXPECT_FALSE(MenuItem(w, IDC_IndentSize0 + 6)->isChecked());
    EXPECT_TRUE(w.hStatusText->text().contains("   Indent: 3   "));
    EXPECT_EQ(Text(), "") << "the key is not typed into the text";
}

TEST_F(WindowTest, CtrlLInEditorReloadsInsteadOfCuttingTheLine) {
    WriteSample("line one\r\nline two\r\n");
    MainWindow& w = OpenShown();
    FocusEditor(w);
    QTest::keyClicks(w.hSci, "typed ");
    ASSERT_EQ(Text(), "typed line one\r\nline two\r\n");
    // The reload restores the text and would hide a line cut by the editor. The clipboard would
    // still show it, because a cut replaces the marker.
    QGuiApplication::clipboard()->setText("marker");
    // The typed text is unsaved, so the reload asks about it. The answer must be set before the
    // key, and Discard lets the reload go on.
    AnswerQuestionsWith(QMessageBox::Discard);
    QTest::keyClick(w.hSci, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Text(), "line one\r\nline two\r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "marker") << "the editor cut a line as well";
}

TEST_F(WindowTest, FindGoToAndHelpKeysInEditor) {
    WriteFile("files/help.html", "<html><body><p>Keys</p></body></html>");
    MainWindow& w = OpenShown();
    FocusEditor(w);
    // Catches file addresses handed to the desktop, so help that went to a browser would be
    // noticed.
    UrlCatcher catcher("file");
    const bool boxSeen = DriveNextModal<GoToLineBox>(
        [&] { QTest::keyClick(w.hSci, Qt::Key_G, Qt::ControlModifier); },
        [](GoToLineBox& box) { box.reject(); });
    EXPECT_TRUE(boxSeen) << "Ctrl+G opens the Go To Line box";
    // Nothing hands the activation back to the window after the box on the offscreen platform.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    FocusEditor(w);
    QTest::keyClick(w.hSci, Qt::Key_F1);
    QTest::keyClick(w.hSci, Qt::Key_F, Qt::ControlModifier); // last: the dialog takes the focus
    EXPECT_NE(OpenFindDialog(), nullptr) << "Ctrl+F opens the Find dialog";
    EXPECT_TRUE(WorkFolderEmpty()) << "no tool command ran";
    EXPECT_EQ(Text(), "") << "no key is typed into the text";
    EXPECT_TRUE(catcher.opened.isEmpty()) << "the help has a window of its own";
    auto* help = w.findChild<HelpWindow*>("HelpWindow");
    ASSERT_NE(help, nullptr) << "F1 opens the help";
    EXPECT_TRUE(help->isVisible());
}

TEST_F(WindowTest, OtherKeysStayWithTheEditor) {
    WriteSample("abc");
    MainWindow& w = OpenShown();
    FocusEditor(w);
    // Moves the caret behind "abc", so the typed "d" lands at the end.
    QTest::keyClick(w.hSci, Qt::Key_End);
    QTest::keyClick(w.hSci, Qt::Key_Z,
                    Qt::ControlModifier); // the editor's own Undo: nothing to undo
    QTest::keyClicks(w.hSci, "d");
    EXPECT_EQ(Text(), "abcd");
    QTest::keyClick(w.hSci, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "abc");
}
