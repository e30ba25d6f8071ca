// The whole window from the keyboard: every command's key, the toolbar, and the editor's own
// Tab and Shift+Tab by the indent size.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/HelpWindow.h"
#include "editor/Beep.h"
#include "settings/Settings.h"

#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <Qsci/qsciscintillabase.h>

#include <vector>

namespace {

// Sends real key events to the shown window and checks what they lead to: command ids recorded
// through DispatchSpy, or the text, settings, focus and windows that result. Sample and settings
// files are written before OpenShown, so that the window finds them when it starts. Keys for the
// editor go to w.hSci. Keys for the toolbar go to whichever button has the focus at that moment,
// found again for each key because the key before may have moved it. Menus and message boxes run
// event loops of their own, so the code that answers them is set up before the key or command that
// opens them.
void FocusEditor(MainWindow& w) {
    w.hSci->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.hSci->hasFocus());
}

// Records the commands instead of running them, for as long as it lives.
struct CommandsSeen {
    CommandsSeen() {
        // The hook keeps a pointer to this object and appends to its ids, so the object has to
        // stay in place while the hook is set.
        DispatchSpy = [this](int id) { ids.push_back(id); };
    }
    // Clears the hook, so that a later dispatch does not write into a destroyed vector. It sets
    // null instead of putting an earlier hook back, so two of these must not be alive at once.
    ~CommandsSeen() { DispatchSpy = nullptr; }
    // A copy would have ids that the hook never fills, and its destructor would switch off the
    // recording of the original.
    CommandsSeen(const CommandsSeen&) = delete;
    CommandsSeen& operator=(const CommandsSeen&) = delete;
    std::vector<int> ids;
};

// Gives null when nothing has the focus or the focused widget is no tool button. CommandOf accepts
// that null.
QToolButton* FocusedButton() {
    return qobject_cast<QToolButton*>(QApplication::focusWidget());
}

// The command id travels in the data of the button's default action. A null button or one without
// a default action gives 0, so a lost focus shows up as a failed comparison instead of a crash.
int CommandOf(const QToolButton* button) {
    return button && button->defaultAction() ? button->defaultAction()->data().toInt() : 0;
}

} // namespace

TEST_F(WindowTest, EveryKeyRunsItsCommandFromTheEditor) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int command;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Several letters appear both with and without Shift, as Ctrl+Q for IDC_Quote and Ctrl+Shift+Q
    // for IDC_UnQuote, so a binding that ignores Shift fails here.
    const Key keys[] = {
        {Qt::Key_F1, {}, IDC_Help},
        {Qt::Key_O, ctrl, IDC_Open},
        {Qt::Key_S, ctrl, IDC_Save},
        {Qt::Key_S, ctrlShift, IDC_SaveAs},
        {Qt::Key_L, ctrl, IDC_Reload},
        {Qt::Key_C, ctrlShift, IDC_CopyAll},
        {Qt::Key_F, ctrl, IDC_FindShortcut},
        {Qt::Key_F3, {}, IDC_FindNextKey},
        {Qt::Key_F3, Qt::ShiftModifier, IDC_FindPrevKey},
        {Qt::Key_H, ctrl, IDC_ReplaceShortcut},
        {Qt::Key_G, ctrl, IDC_GoToLine},
        {Qt::Key_F, ctrlShift, IDC_Format},
        {Qt::Key_L, ctrlShift, IDC_Plain},
        {Qt::Key_Q, ctrl, IDC_Quote},
        {Qt::Key_Q, ctrlShift, IDC_UnQuote},
        {Qt::Key_R, ctrl, IDC_ResetFormatDefaults},
        {Qt::Key_F6, {}, IDC_IDE},
        {Qt::Key_F5, {}, IDC_Run},
        {Qt::Key_F10, {}, IDC_FocusToolbar},
    };
    const std::string doc = "line one\r\nline two\r\n";
    WriteSample(doc);
    MainWindow& w = OpenShown();
    for (const Key& k : keys) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(k.mods, k.key)).toString().toStdString());
        FocusEditor(w);
        // An empty selection inside the first line: a line cut or line delete by the editor would
        // take "line one" away and show in the text.
        SCI_SetSel(w.hSci, 3, 3);
        // Made anew for each key, so ids starts empty and holds only what this key dispatched.
        CommandsSeen seen;
        QTest::keyClick(w.hSci, k.key, k.mods);
        // The whole list is compared, so a key that dispatches nothing fails, and so does one that
        // dispatches its command twice.
        EXPECT_EQ(seen.ids, std::vector<int>{k.command});
        // The editor's own binding of the key (Ctrl+L cuts a line, Ctrl+Shift+L deletes one)
        // does not act as well.
        EXPECT_EQ(Text(), doc);
    }
}

TEST_F(WindowTest, KeysDoTheWorkOfTheirButtons) {
    WriteSample("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
    MainWindow& w = OpenShown();
    FocusEditor(w);
    // Each line is a letter and CR LF, 3 bytes, so six lines end at 18.
    SCI_SetSel(w.hSci, 0, 18); // six whole lines
    QTest::keyClick(w.hSci, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Text(), "'a\r\n'b\r\n'c\r\n'd\r\n'e\r\n'f\r\n");
    QTest::keyClick(w.hSci, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n") << "one Undo takes back all six lines";
    QCoreApplication::processEvents();
    EXPECT_EQ(SCI_GetAnchor(w.hSci), 0) << "and the selection";
    EXPECT_EQ(SCI_GetCurrentPos(w.hSci), 18);
    // Quote and UnQuote work on the selection that Undo has just brought back, which is why it is
    // checked first.
    QTest::keyClick(w.hSci, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(w.hSci, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");

    // Indented lines with blank lines between them: Plain drops the indents, the blank lines and
    // the last line end.
    SCI_SetText(w.hSci, "  x\r\n\r\n\r\n  y\r\n");
    QTest::keyClick(w.hSci, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text(), "x\r\ny") << "Plain, not the editor's line delete";
    QTest::keyClick(w.hSci, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "  x\r\n\r\n\r\n  y\r\n") << "Plain is one undo step";

    SCI_SetText(w.hSci, "sub a\r\nx = 1\r\nend sub\r\n");
    QTest::keyClick(w.hSci, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text(), "sub a\r\n   x = 1\r\nend sub");
}

TEST_F(WindowTest, TabAndShiftTabMoveLinesByTheIndentSize) {
    WriteSample("a\r\nb\r\nc\r\n");
    MainWindow& w = OpenShown();
    EXPECT_FALSE(SCI_GetUseTabs(w.hSci));
    EXPECT_EQ(SCI_GetIndent(w.hSci), 3);
    EXPECT_EQ(SCI_GetTabWidth(w.hSci), 3);
    FocusEditor(w);
    // Two lines of 3 bytes: the selection ends at 6, the very start of "c". That line has no
    // selected character and must not move.
    SCI_SetSel(w.hSci, 0, 6);
    QTest::keyClick(w.hSci, Qt::Key_Tab);
    EXPECT_EQ(Text(), "   a\r\n   b\r\nc\r\n");
    // The command moves the lines just as the Tab key does, from 3 blanks to 6.
    Dispatch(w, IDC_Indent);
    EXPECT_EQ(Text(), "      a\r\n      b\r\nc\r\n");
    QTest::keyClick(w.hSci, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Text(), "   a\r\n   b\r\nc\r\n");
    EXPECT_TRUE(w.hSci->hasFocus()) << "Tab stays in the editor";

    // The indent size follows the setting, from the menu and from Ctrl+R.
    Dispatch(w, IDC_IndentSize0 + 5);
    EXPECT_EQ(SCI_GetIndent(w.hSci), 5);
    EXPECT_EQ(SCI_GetTabWidth(w.hSci), 5);
    // The lines have 3 blanks and the step is now 5, so Outdent stops at column 0 and takes
    // nothing from the text itself.
    Dispatch(w, IDC_Outdent);
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\n");
    Dispatch(w, IDC_Indent);
    EXPECT_EQ(Text(), "     a\r\n     b\r\nc\r\n");
    Dispatch(w, IDC_Undo);
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\n") << "Indent is one undo step";
    Dispatch(w, IDC_IndentSize0);
    // To Scintilla an indent of 0 means the tab width, so the setting 0 has to reach the editor as
    // 1.
    EXPECT_EQ(SCI_GetIndent(w.hSci), 1) << "size 0 still indents by one blank";
    // The reset waits in a question box, so the Yes is arranged around the call that opens it.
    PressInNextMessageBox([&] { Dispatch(w, IDC_ResetFormatDefaults); }, QMessageBox::Yes);
    EXPECT_EQ(SCI_GetIndent(w.hSci), 3);
    EXPECT_FALSE(SCI_GetUseTabs(w.hSci));
}

TEST_F(WindowTest, IndentFromTheSettingsFileThenFormatKeepsIt) {
    WriteIni("IndentSize= 2\n");
    WriteSample("sub a\r\nx = 1\r\nend sub\r\n");
    MainWindow& w = OpenShown();
    EXPECT_EQ(SCI_GetIndent(w.hSci), 2);
    // "sub a" with its CR LF takes 7 bytes and so does "x = 1", which puts the middle line at 7 to
    // 14.
    SCI_SetSel(w.hSci, 7, 14); // the middle line
    Dispatch(w, IDC_Indent);
    EXPECT_EQ(Text(), "sub a\r\n  x = 1\r\nend sub\r\n");
    SCI_SetSel(w.hSci, 0, 0);
    Dispatch(w, IDC_Format);
    EXPECT_EQ(Text(), "sub a\r\n  x = 1\r\nend sub") << "Format finds the blanks it would make";
}

TEST_F(WindowTest, ToolbarFromTheKeyboard) {
    WriteSample("  x\r\n");
    MainWindow& w = OpenShown();
    FocusEditor(w);
    QTest::keyClick(w.hSci, Qt::Key_F10);
    EXPECT_EQ(CommandOf(FocusedButton()), IDC_Open) << "F10: the first button";

    // Right and Left walk the buttons and go round at the ends.
    std::vector<int> walked;
    // Nineteen steps along nineteen buttons: the last step, to 1003, comes back to the button
    // where the walk began.
    for (int i = 0; i < 19; ++i) {
        QTest::keyClick(FocusedButton(), Qt::Key_Right);
        walked.push_back(CommandOf(FocusedButton()));
    }
    EXPECT_EQ(walked, (std::vector<int>{1004, 1014, 1015, 1016, 1019, 1006, 1005, 1007, 1008, 1009,
                                        1010, 1011, 1012, 1017, 1018, 1013, 1020, 1021, 1003}));
    // Left from the first button goes round to the last one.
    QTest::keyClick(FocusedButton(), Qt::Key_Left);
    EXPECT_EQ(CommandOf(FocusedButton()), IDC_Help);

    // Enter and Space press the button.
    while (CommandOf(FocusedButton()) != IDC_Plain) QTest::keyClick(FocusedButton(), Qt::Key_Left);
    // The focus stays on the toolbar after the press, so the next keys can walk on from Plain.
    QTest::keyClick(FocusedButton(), Qt::Key_Return);
    EXPECT_EQ(Text(), "x");
    QTest::keyClick(FocusedButton(), Qt::Key_Right); // Format
    QTest::keyClick(FocusedButton(), Qt::Key_Right); // Undo
    QTest::keyClick(FocusedButton(), Qt::Key_Space);
    EXPECT_EQ(Text(), "  x\r\n");

    // Esc goes back to the editor.
    QTest::keyClick(FocusedButton(), Qt::Key_Escape);
    EXPECT_TRUE(w.hSci->hasFocus());
}

TEST_F(WindowTest, DropDownMenusFromTheKeyboardReachEveryItem) {
    MainWindow& w = OpenShown();
    FocusEditor(w);
    QTest::keyClick(w.hSci, Qt::Key_F10);
    while (CommandOf(FocusedButton()) != IDC_Settings)
        QTest::keyClick(FocusedButton(), Qt::Key_Right);
    // Down opens the menu; Up goes round to its last entry, the "Comment Pad" submenu; Right
    // opens it on "0"; Down twice and Enter choose "2".
    bool opened = false;
    // Set before the Down key, because keyClick does not return while the menu is open. The timer
    // fires inside the menu's own event loop.
    QTimer::singleShot(100, [&] {
        QMenu* menu = w.menus.hMenuSettings;
        opened = QApplication::activePopupWidget() == menu;
        if (!opened) return;
        QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Right);
        // A second timer lets the menu's loop run before the submenu is looked for.
        QTimer::singleShot(100, [&] {
            QWidget* sub = QApplication::activePopupWidget();
            if (sub != w.menus.hMenuCommentPad) {
                ADD_FAILURE() << "the submenu did not open";
                // Closing the menu lets the waiting keyClick return, so a missing submenu ends in
                // a failure and not in a hang.
                menu->close();
                return;
            }
            QTest::keyClick(sub, Qt::Key_Down);
            QTest::keyClick(sub, Qt::Key_Down);
            QTest::keyClick(sub, Qt::Key_Return);
        });
    });
    // If a popup is still open after 3 seconds it is closed, so that the key below can return.
    QTimer::singleShot(3000, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::keyClick(FocusedButton(), Qt::Key_Down); // returns when the menu has closed
    EXPECT_TRUE(opened);
    EXPECT_EQ(AppSettings.CommentPad, 2);

    // The Run button's menu as well: its first item opens the IDE dialog.
    while (CommandOf(FocusedButton()) != IDC_Run) QTest::keyClick(FocusedButton(), Qt::Key_Left);
    bool chosen = false;
    QTimer::singleShot(100, [&] {
        QMenu* menu = w.menus.hMenuRun;
        if (QApplication::activePopupWidget() != menu) return;
        // Choosing the item opens a modal file dialog, which is rejected at once. The result only
        // tells whether the dialog came up.
        chosen = DriveNextModal<QFileDialog>(
            [&] {
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            },
            [](QFileDialog& dialog) { dialog.reject(); });
    });
    QTest::keyClick(FocusedButton(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chosen) << "Select IDE from the keyboard";
}

TEST_F(WindowTest, HelpOpensWithoutABrowserAndOnlyOpenInBrowserNeedsOne) {
    WriteFile("files/help.html", "<html><body><p>Keys</p></body></html>");
    MainWindow& w = OpenShown();
    // No handler for files: the offscreen desktop opens nothing, and the help window needs none.
    const BoxSeen none = CloseNextMessageBox([&] { QTest::keyClick(w.hSci, Qt::Key_F1); });
    EXPECT_FALSE(none.shown);
    auto* help = w.findChild<HelpWindow*>("HelpWindow");
    // Stops the test here, since the lines below use the pointer.
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());

    const BoxSeen box =
        CloseNextMessageBox([&] { help->findChild<QPushButton*>("OpenInBrowser")->click(); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, "Help");
    EXPECT_EQ(box.text, "No program to show the help page was found.");
    EXPECT_EQ(box.informative,
              "The help page is " + QString::fromStdString(folder_) + "files/help.html");
}
