// Start-up sequence, title, caret, layout, and the settings file at start and close.
#include "WindowFixture.h"

#include "settings/Settings.h"

#include <QStatusBar>
#include <QToolBar>
#include <Qsci/qsciscintillabase.h>

#include "app/Commands.h"

// Follows the main window from start-up to close: caret, focus, title, placement of the editor,
// and what the settings file restores and receives. Tests that need a sample or stored settings
// write them before the window is opened, and the closing tests read the file back with Saved. The
// layout figures are 5 pixels at each side of the editor, the toolbar height above it (55 unless
// TBH says otherwise) and 25 below.
TEST_F(WindowTest, StartupLeavesCaretAtStartAndTitleWithPath) {
    WriteSample("sub Main\r\n  print 1\r\nend sub\r\n");
    MainWindow& w = Open();
    // Selecting between Open and Show makes the zeros below meaningful: they must come from the
    // later step, not from an untouched document.
    SCI_SetSel(w.hSci, 4, 12); // whatever the start-up left selected
    Show();
    EXPECT_EQ(SCI_GetCurrentPos(w.hSci), 0);
    EXPECT_EQ(SCI_GetAnchor(w.hSci), 0);
    EXPECT_TRUE(w.hSci->hasFocus()) << "the user can type at once";
    EXPECT_EQ(w.windowTitle().toStdString(), "Zorvane  v3.3     " + folder_ + "files/sample.bas");
    EXPECT_EQ(Text(), "sub Main\r\n  print 1\r\nend sub\r\n");
    EXPECT_FALSE(SCI_CanUndo(w.hSci)) << "loading the document is not an undoable change";
    EXPECT_TRUE(WorkFolderEmpty()) << "the work folder is made beside the program";
}

TEST_F(WindowTest, EditorFillsClientAreaBelowToolbarHeight) {
    MainWindow& w = OpenShown();
    w.resize(800, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.hClient->pos(), QPoint(0, 0));
    // In an 800 by 400 window the width is 800 - 2 * 5 = 790 and the height 400 - 55 - 25 = 320.
    EXPECT_EQ(w.hSci->geometry(), QRect(5, 55, 790, 400 - 55 - 25));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the height used.
    EXPECT_LE(w.hToolbar->geometry().bottom() + 1, 55);
    EXPECT_LE(w.statusBar()->height(), 25)
        << "the status bar must fit the room left below the editor";

    // Plain subtraction would give 8 - 10 = -2 and 30 - 80 = -50.
    w.resize(8, 30); // smaller than the allowances: zero, not negative
    QCoreApplication::processEvents();
    EXPECT_EQ(w.hSci->size(), QSize(0, 0));
}

TEST_F(WindowTest, StoredToolbarHeightPlacesEditor) {
    WriteIni("TBH= 70\n");
    MainWindow& w = OpenShown();
    EXPECT_EQ(w.hSci->y(), 70);
    EXPECT_EQ(w.hSci->height(), w.height() - 70 - 25);
}

TEST_F(WindowTest, RestoresStoredWindowRectangle) {
    WriteIni("Left= 120\nTop= 90\nWidth= 640\nHeight= 480\n");
    MainWindow& w = OpenShown();
    EXPECT_EQ(w.frameGeometry(), QRect(120, 90, 640, 480));
}

TEST_F(WindowTest, CloseSavesSettingsAndRectangle) {
    MainWindow& w = OpenShown();
    Dispatch(w, IDC_IndentSize0 + 5);
    w.move(50, 60);
    w.resize(700, 450);
    QCoreApplication::processEvents();
    const QRect outer = w.frameGeometry(); // the stored rectangle includes the frame
    // move places the frame's corner while resize sets the size inside the frame, so the outer
    // rectangle may exceed 700 by 450.
    ASSERT_EQ(outer.topLeft(), QPoint(50, 60));
    w.close();
    const auto [saved, rect] = Saved();
    EXPECT_EQ(saved.IndentSize, 5);
    EXPECT_EQ(rect, outer);
}

TEST_F(WindowTest, MaximisedCloseKeepsLastNormalRectangle) {
    WriteIni("Left= 120\nTop= 90\nWidth= 640\nHeight= 480\n");
    MainWindow& w = OpenShown();
    w.showMaximized();
    QCoreApplication::processEvents();
    // Stops here if the window was not maximised, since the rectangle check below would then prove
    // nothing.
    ASSERT_TRUE(w.isMaximized());
    Dispatch(w, IDC_ManageBlankLines);
    w.close();
    const auto [saved, rect] = Saved();
    EXPECT_EQ(saved.ManageBlankLines, 0) << "the settings are saved";
    EXPECT_EQ(rect, QRect(120, 90, 640, 480)) << "but not the maximised rectangle";
}

TEST_F(WindowTest, FailedSaveIsShownWithItsReason) {
    // The ini path points into a folder that does not exist, so the save at close cannot create
    // the file.
    ini_ = folder_ + "no-such-folder/zorvane.ini";
    MainWindow& w = OpenShown();
    const BoxSeen box = CloseNextMessageBox([&] { w.close(); });
    ASSERT_TRUE(box.shown);
    EXPECT_TRUE(box.text.contains("no-such-folder")) << box.text.toStdString();
    // A failed save must not keep the window open.
    EXPECT_FALSE(w.isVisible());
}
