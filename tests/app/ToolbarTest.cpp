// The toolbar: entries in both modes and after rebuilds, captions, arrows, tool-tips, height.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "app/Toolbar.h"
#include "settings/Settings.h"

#include <QHelpEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <Qsci/qsciscintillabase.h>

namespace {

using Strings = std::vector<std::string>;

// The toolbar as a list: a button's command, 0 for a separator.
std::vector<int> Commands(const QToolBar* bar) {
    // 0 can stand for a separator because no button in the expected lists has that command.
    // Keeping separators in the result lets one comparison check order and grouping together.
    std::vector<int> out;
    for (const QAction* a : bar->actions()) out.push_back(a->isSeparator() ? 0 : a->data().toInt());
    return out;
}

// Separators are left out, so the result has one string for each button: 19 in the full bar, 12 in
// the minimal one.
Strings Captions(const QToolBar* bar) {
    Strings out;
    for (const QAction* a : bar->actions()) {
        if (!a->isSeparator()) out.push_back(a->text().toStdString());
    }
    return out;
}

// Finds the widget the bar made for a command, or nullptr if the bar has no such button. The
// pointer belongs to this bar: after a command that rebuilds the toolbar, look the button up again
// from w.hToolbar.
QToolButton* Button(const QToolBar* bar, int command) {
    for (QAction* a : bar->actions()) {
        if (!a->isSeparator() && a->data().toInt() == command) {
            return qobject_cast<QToolButton*>(bar->widgetForAction(a));
        }
    }
    return nullptr;
}

// 19 buttons in groups split by 7 separators. The order is that of the bar, not of the numbers:
// 1006 stands before 1005.
const std::vector<int> FullBar = {1003, 1004, 0,    1014, 1015, 1016, 0,    1019, 0,
                                  1006, 1005, 1007, 1008, 0,    1009, 1010, 1011, 1012,
                                  0,    1017, 1018, 0,    1013, 1020, 0,    1021};
// 12 buttons and 4 separators. Against the full bar, 1007, 1008, 1013 to 1016 and 1019 are gone,
// and 1006, 1005 and 1009 to 1012 form one group.
const std::vector<int> MinimalBar = {1003, 1004, 0,    1006, 1005, 1009, 1010, 1011,
                                     1012, 0,    1017, 1018, 0,    1020, 0,    1021};

// The tool-tip the button shows when the mouse rests on it; "" when it shows none.
QString HoverTip(QToolButton* button) {
    // A tip being hidden stays up for a short moment: start from none at all.
    QToolTip::hideText();
    // Without this wait the last line could report the tip of an earlier button. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    const QPoint at = button->rect().center();
    // A tool-tip event carries the same point twice, in button and in screen coordinates.
    // sendEvent handles it before returning, so the result can be read at once.
    QHelpEvent event(QEvent::ToolTip, at, button->mapToGlobal(at));
    QCoreApplication::sendEvent(button, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

TEST_F(WindowTest, FullAndMinimalEntriesInOrder) {
    MainWindow& w = OpenShown();
    EXPECT_EQ(Commands(w.hToolbar), FullBar);
    EXPECT_EQ(std::count(FullBar.begin(), FullBar.end(), 0), 7);
    EXPECT_EQ(Captions(w.hToolbar),
              (Strings{"Open", "SaveAs", "Clear", "CopyAll", "Paste", "Find", "Plain", "Format",
                       "Undo", "Redo", "Quote", "UnQuote", "Indent", "Outdent", "IDE", "Run",
                       "Font", "Settings", "Help"}));
    EXPECT_EQ(w.hToolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    Dispatch(w, IDC_MinimalToolbarButtons);
    EXPECT_EQ(Commands(w.hToolbar), MinimalBar);
    EXPECT_EQ(std::count(MinimalBar.begin(), MinimalBar.end(), 0), 4);
    EXPECT_EQ(MinimalBar.size() - 4, 12u);

    // The same command switches back, and the whole list must return with nothing missing or
    // doubled.
    Dispatch(w, IDC_MinimalToolbarButtons);
    EXPECT_EQ(Commands(w.hToolbar), FullBar);
}

TEST_F(WindowTest, MinimalModeFromSettingsFile) {
    WriteIni("MiniBar= 1\nToolbarText= 0\nTBH= 40\n");
    MainWindow& w = OpenShown();
    EXPECT_EQ(Commands(w.hToolbar), MinimalBar);
    EXPECT_EQ(w.hToolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The captions themselves are empty, not just hidden by the icon-only style: twelve empty
    // strings for the twelve buttons.
    EXPECT_EQ(Captions(w.hToolbar), Strings(12, ""));
}

TEST_F(WindowTest, CaptionToggleKeepsButtonsAndMovesEditor) {
    MainWindow& w = OpenShown();
    // Kept only to compare addresses. It must not be dereferenced after the dispatch, which
    // replaces the toolbar.
    const QToolBar* first = w.hToolbar;
    Dispatch(w, IDC_ShowTextInToolbar);
    EXPECT_NE(w.hToolbar, first) << "the toolbar is rebuilt";
    // Turning captions off lowers the toolbar height from 55 to 40, so the editor's top moves up
    // by 15 pixels and its height grows by the same 15.
    EXPECT_EQ(AppSettings.TBH, 40);
    EXPECT_EQ(w.hSci->pos(), QPoint(5, 40));
    EXPECT_EQ(w.hSci->height(), w.height() - 40 - 25);
    EXPECT_EQ(Commands(w.hToolbar), FullBar);
    EXPECT_EQ(w.hToolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // sizeHint is the height the toolbar asks for, so this checks that its buttons fit the room it
    // is given.
    EXPECT_LE(w.hToolbar->sizeHint().height(), 40);

    Dispatch(w, IDC_ShowTextInToolbar);
    EXPECT_EQ(AppSettings.TBH, 55);
    EXPECT_EQ(w.hSci->pos(), QPoint(5, 55));
    EXPECT_EQ(w.hSci->height(), w.height() - 55 - 25);
    EXPECT_EQ(Commands(w.hToolbar), FullBar);
    EXPECT_EQ(w.hToolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_LE(w.hToolbar->sizeHint().height(), 55);
}

TEST_F(WindowTest, ToolbarFitsItsHeightInEveryMode) {
    MainWindow& w = OpenShown();
    // Four rounds reach all four modes. Starting full with captions, round 0 turns captions off,
    // round 1 makes the bar minimal, round 2 turns captions on again, and round 3 checks minimal
    // with captions before its own dispatch restores the full bar.
    for (int round = 0; round < 4; ++round) {
        EXPECT_LE(w.hToolbar->sizeHint().height(), AppSettings.TBH)
            << "captions " << AppSettings.ToolbarText << " minimal " << AppSettings.MiniBar;
        EXPECT_EQ(w.hToolbar->geometry().top(), 0);
        EXPECT_EQ(w.hToolbar->width(), w.width());
        Dispatch(w, round % 2 == 0 ? IDC_ShowTextInToolbar : IDC_MinimalToolbarButtons);
    }
}

TEST_F(WindowTest, DropDownButtonsShowTheirMenusAndRunTheirCommand) {
    WriteSample("x\r\n");
    MainWindow& w = OpenShown();
    for (auto [command, menu] :
         {std::pair{IDC_Open, w.menus.hMenuOpen}, std::pair{IDC_Run, w.menus.hMenuRun},
          std::pair{IDC_Settings, w.menus.hMenuSettings}}) {
        QToolButton* button = Button(w.hToolbar, command);
        // ASSERT ends the test here, since the next lines dereference the pointer.
        ASSERT_NE(button, nullptr);
        // MenuButtonPopup splits the button: the arrow opens the menu, and the rest triggers the
        // default action, which is tested further down.
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << command;
        EXPECT_EQ(button->menu(), menu) << command;
    }
    QToolButton* format = Button(w.hToolbar, IDC_Format);
    // A counter-example: a button without a drop-down must have no menu.
    EXPECT_EQ(format->menu(), nullptr);

    // The main part of a drop-down button runs its command.
    const bool opened = DriveNextModal<QFileDialog>(
        [&] { Button(w.hToolbar, IDC_Open)->defaultAction()->trigger(); },
        [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(opened) << "Open shows the file dialog";
    const BoxSeen box =
        CloseNextMessageBox([&] { Button(w.hToolbar, IDC_Run)->defaultAction()->trigger(); });
    EXPECT_EQ(box.text, "PowerBASIC compiler not found!") << "Run compiles";
}

TEST_F(WindowTest, RebuildChosenFromTheOpenSettingsMenu) {
    MainWindow& w = OpenShown();
    QToolButton* settings = Button(w.hToolbar, IDC_Settings);
    bool popped = false;
    // While the arrow's menu is open, click "Minimal Toolbar Buttons" in it, as a user does.
    QTimer::singleShot(50, [&] {
        QMenu* menu = w.menus.hMenuSettings;
        // Only recorded here and checked after showMenu returns. It proves that the click went to
        // a menu opened as a popup by the button.
        popped = QApplication::activePopupWidget() == menu;
        QAction* item = MenuItem(w, IDC_MinimalToolbarButtons);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // If the click did not close the menu, showMenu would not return and the test would hang.
        if (menu->isVisible()) menu->close();
    });
    // This call blocks, so the timer has to be started before it; the click happens while it is
    // waiting.
    settings->showMenu(); // returns when the menu has closed
    QCoreApplication::processEvents();
    // processEvents does not by itself carry out deleteLater requests, so they are forced here.
    // The checks below then run with any toolbar released that way really gone. The settings
    // pointer must not be used from here on, as its bar has been replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popped);
    EXPECT_EQ(AppSettings.MiniBar, 1);
    EXPECT_EQ(Commands(w.hToolbar), MinimalBar);
    EXPECT_TRUE(w.hToolbar->isVisible());
}

TEST_F(WindowTest, EveryButtonHasItsIcon) {
    MainWindow& w = OpenShown();
    for (QAction* a : w.hToolbar->actions()) {
        // Separators are actions too, but carry no icon.
        if (a->isSeparator()) continue;
        EXPECT_FALSE(a->icon().pixmap(24, 24).isNull()) << a->objectName().toStdString();
    }
    EXPECT_FALSE(w.windowIcon().pixmap(32, 32).isNull());
    EXPECT_FALSE(w.windowIcon().pixmap(16, 16).isNull());
}

TEST(ToolTips, TextsOfTheButtonsWithTheirKeys) {
    // AppSettings is global and this test opens no window that would load it. The text for 1006
    // depends on RemoveBlanks, so the field is set here instead of relying on what an earlier test
    // left.
    AppSettings.RemoveBlanks = 1;
    const std::vector<std::pair<int, const char*>> tips = {
        {1003, "Open (Ctrl+O)"},
        {1004, "Save As (Ctrl+Shift+S)"},
        {1005, "Format (Ctrl+Shift+F)"},
        {1006, "Plain: left justify, remove blank lines (Ctrl+Shift+L)"},
        {1007, "Undo (Ctrl+Z)"},
        {1008, "Redo (Ctrl+Y)"},
        {1009, "Quote (Ctrl+Q)"},
        {1010, "UnQuote (Ctrl+Shift+Q)"},
        {1011, "Indent (Tab)"},
        {1012, "Outdent (Shift+Tab)"},
        {1013, "Display Select Font dialog"},
        {1014, "Delete all text"},
        {1015, "Copy All (Ctrl+Shift+C)"},
        {1016, "Paste (Ctrl+V)"},
        {1017, "Open in IDE (F6)"},
        {1018, "Compile and Execute (F5)"},
        {1019, "Find & Replace (Ctrl+F)"},
        {1020, "Displays Settings"},
        {1021, "Help (F1)"},
    };
    for (auto [id, text] : tips) EXPECT_EQ(ToolTipText(id), std::string(text)) << id;
    // 1002 and 1022 lie just outside the button range 1003 to 1021. An id without a tip gives
    // nullopt, not an empty string.
    for (int id : {1000, 1002, 1022, 1028, 1069, 1070}) {
        EXPECT_EQ(ToolTipText(id), std::nullopt) << id;
    }
}

TEST_F(WindowTest, HoverShowsTipOfTheMoment) {
    MainWindow& w = OpenShown();
    EXPECT_EQ(HoverTip(Button(w.hToolbar, IDC_Format)), "Format (Ctrl+Shift+F)");
    EXPECT_EQ(HoverTip(Button(w.hToolbar, IDC_Plain)),
              "Plain: left justify, remove blank lines (Ctrl+Shift+L)");
    // Toggles RemoveBlanks from its default of on to off, and the next hover must drop "remove
    // blank lines" from the tip.
    Dispatch(w, IDC_RemoveBlanksInPlain);
    EXPECT_EQ(HoverTip(Button(w.hToolbar, IDC_Plain)), "Plain: left justify (Ctrl+Shift+L)");
    EXPECT_EQ(HoverTip(Button(w.hToolbar, IDC_IDE)), "Open in IDE (F6)");
    EXPECT_EQ(HoverTip(Button(w.hToolbar, IDC_Run)), "Compile and Execute (F5)");

    Dispatch(w, IDC_ShowTextInToolbar); // also without captions
    // The caption toggle rebuilt the toolbar, so the buttons are looked up afresh. Their tips must
    // not depend on the captions, which are now empty.
    EXPECT_EQ(HoverTip(Button(w.hToolbar, IDC_Help)), "Help (F1)");
    EXPECT_EQ(HoverTip(Button(w.hToolbar, IDC_IDE)), "Open in IDE (F6)");
}
