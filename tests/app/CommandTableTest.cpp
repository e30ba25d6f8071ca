// The command table is the only list of the window's commands: the actions, the toolbar, the
// menus and the help page's key table all follow it.
#include "WindowFixture.h"

#include "app/Accelerators.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/Toolbar.h"

#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The first cell of each row of the help page's Keys table, split at ", ", with the <kbd> marks
// taken out: "<kbd>Ctrl</kbd>+<kbd>O</kbd>" is "Ctrl+O".
Strings HelpPageKeys() {
    QFile file(QStringLiteral(ZORVANE_SOURCE_DIR "/files/help.html"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const qsizetype from = page.indexOf(QStringLiteral("<h2>Keys</h2>"));
    EXPECT_GE(from, 0);
    const QString table = page.mid(from, page.indexOf(QStringLiteral("</table>"), from) - from);
    Strings keys;
    static const QRegularExpression cell(QStringLiteral("<tr><td>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : cell.globalMatch(table)) {
        QString text = m.captured(1);
        text.remove(QStringLiteral("<kbd>")).remove(QStringLiteral("</kbd>"));
        for (const QString& key : text.split(QStringLiteral(", ")))
            keys.push_back(key.trimmed().toStdString());
    }
    return keys;
}

} // namespace

TEST(CommandTable, TheHelpPageListsEveryKeyOfTheRowsInTheirOrder) {
    Strings windowKeys;
    std::set<std::string> editorKeys;
    for (const CommandRow& row : CommandRows()) {
        if (HasKey(row)) windowKeys.push_back(*KeyText(row.id));
        if (row.editorKey) editorKeys.insert(row.editorKey);
    }
    Strings listedWindowKeys;
    std::set<std::string> listedEditorKeys;
    for (const std::string& key : HelpPageKeys()) {
        if (editorKeys.count(key) != 0)
            listedEditorKeys.insert(key);
        else
            listedWindowKeys.push_back(key);
    }
    // A key added to the table without its line on the page, or the other way round, fails here.
    EXPECT_EQ(listedWindowKeys, windowKeys);
    EXPECT_EQ(listedEditorKeys, editorKeys);
}

TEST(CommandTable, EveryCommandHasOneRowAndEveryKeyOneCommand) {
    std::set<int> ids;
    std::set<int> keys;
    for (const CommandRow& row : CommandRows()) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        EXPECT_NE(row.run, nullptr) << row.id;
        if (HasKey(row)) {
            EXPECT_TRUE(keys.insert(row.key.toCombined()).second) << row.caption;
        }
        EXPECT_EQ(FindCommand(row.id), &row);
    }
    for (const ToolbarEntry& entry : ToolbarEntries) {
        if (entry.command == 0) continue;
        const CommandRow* row = FindCommand(entry.command);
        ASSERT_NE(row, nullptr) << entry.command;
        EXPECT_NE(row->icon, nullptr) << row->caption;
        EXPECT_TRUE(row->tip || row->tipNow) << row->caption;
    }
    for (int id : {IDC_Editor, IDC_Separator, IDC_IndentSize0, 99999})
        EXPECT_EQ(FindCommand(id), nullptr) << id;
}

TEST_F(WindowTest, TheToolbarTheMenusAndTheKeysShareEachCommandsAction) {
    MainWindow& w = OpenShown();
    for (const CommandRow& row : CommandRows()) {
        QAction* action = CommandAction(w, row.id);
        ASSERT_NE(action, nullptr) << row.caption;
        EXPECT_EQ(action->data().toInt(), row.id);
        EXPECT_EQ(action->shortcut(), HasKey(row) ? QKeySequence(row.key) : QKeySequence())
            << row.caption;
        if (QAction* item = MenuItem(w, row.id)) {
            EXPECT_EQ(item, action) << row.caption;
        }
    }
    // SaveAs is a button and an item of the Open menu: one action, two captions.
    int buttons = 0;
    for (QAction* place : w.hToolbar->actions()) {
        auto* button = qobject_cast<QToolButton*>(w.hToolbar->widgetForAction(place));
        if (!button) continue;
        ++buttons;
        EXPECT_EQ(button->defaultAction(), CommandAction(w, place->data().toInt()));
    }
    EXPECT_EQ(buttons, 19);
    QAction* saveAs = CommandAction(w, IDC_SaveAs);
    EXPECT_EQ(saveAs->text(), "Save As...");
    EXPECT_EQ(saveAs->iconText(), "SaveAs");
    EXPECT_TRUE(w.menus.hMenuOpen->actions().contains(saveAs));
    // The menus show the items' captions alone, as they always have.
    EXPECT_FALSE(saveAs->isShortcutVisibleInContextMenu());
    EXPECT_FALSE(saveAs->isIconVisibleInMenu());
}
