/*
 * Builds the drop-down menus and keeps their marks in step with AppSettings. CreateContextMenus
 * fills w.menus and records each item under its command; MenuItem looks items up there, and
 * SetMenus goes through it to set the marks. Choosing a number dispatches that choice's command.
 * Marks are not updated by the creation itself, so SetMenus has to run afterwards for them to show
 * the settings.
 */
#include "app/Menus.h"

#include "app/Accelerators.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/OptionMenus.h"
#include "app/StatusLine.h"
#include "app/Toolbar.h"
#include "settings/FormatSettings.h"
#include "settings/Settings.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>

namespace {

// Appends the command's own action; checkable items are the ones whose check mark SetMenus
// maintains.
void AddItem(MainWindow& w, QMenu* menu, int command, bool checkable = false) {
    QAction* item = CommandAction(w, command);
    item->setCheckable(checkable);
    menu->addAction(item);
    w.menus.items[command] = item;
}

// A value choice of the option table: an item of its own, with the value as its caption.
void AddChoice(MainWindow& w, QMenu* menu, int command, int value) {
    // Unlike AddItem, this makes a new action that the menu owns, so it needs its own connection
    // to Dispatch.
    QAction* item = menu->addAction(QString::number(value));
    item->setData(command);
    item->setCheckable(true);
    w.menus.items[command] = item;
    // Qt emits triggered when the user picks the item, not on setChecked, so SetMenus can move the
    // mark without dispatching the command again.
    QObject::connect(item, &QAction::triggered, &w, [&w, command] { Dispatch(w, command); });
}

// One choice of several: the items show a radio mark. SetMenus may still clear every mark, for
// a value outside the menu's range.
QMenu* NumberMenu(MainWindow& w, int first, int last) {
    // The window owns the menu and the menu owns the group, so neither needs deleting by hand.
    auto* menu = new QMenu(&w);
    auto* group = new QActionGroup(menu);
    // The command numbers from first to last must be consecutive: the caption is the distance from
    // first, so first + 3 reads "3".
    for (int id = first; id <= last; ++id) {
        AddChoice(w, menu, id, id - first);
        group->addAction(MenuItem(w, id));
    }
    return menu;
}

void SetCheck(MainWindow& w, int command, bool checked) {
    if (QAction* item = MenuItem(w, command)) item->setChecked(checked);
}

// With value 2 only the item first + 2 is marked; a value above last - first matches none and
// leaves the menu without a mark.
void SetChoiceChecks(MainWindow& w, int first, int last, int value) {
    for (int id = first; id <= last; ++id) SetCheck(w, id, value == id - first);
}

} // namespace

void CreateContextMenus(MainWindow& w) {
    ContextMenus& m = w.menus;
    // These submenus must exist before the loop at the end hangs them into the Settings menu.
    for (const NumberMenuRow& row : kNumberMenus) m.*row.menu = NumberMenu(w, row.first, row.last);

    m.hMenuOpen = new QMenu(&w);
    AddItem(w, m.hMenuOpen, IDC_Reload);
    m.hMenuOpen->addSeparator();
    AddItem(w, m.hMenuOpen, IDC_Save);
    AddItem(w, m.hMenuOpen, IDC_SaveAs);

    m.hMenuRun = new QMenu(&w);
    AddItem(w, m.hMenuRun, IDC_SelectIDE);
    AddItem(w, m.hMenuRun, IDC_SelectCompiler);
    m.hMenuRun->addSeparator();
    AddItem(w, m.hMenuRun, IDC_SelectPowerBASICIncludeFolder);
    AddItem(w, m.hMenuRun, IDC_SelectVelmontIncludeFolder);
    m.hMenuRun->addSeparator();
    AddItem(w, m.hMenuRun, IDC_UseVelmontIncludes, true);

    m.hMenuSettings = new QMenu(&w);
    QMenu* s = m.hMenuSettings;
    AddItem(w, s, IDC_ManageBlankLines, true);
    AddItem(w, s, IDC_StandardizeComments, true);
    AddItem(w, s, IDC_RemoveBlanksInPlain, true);
    AddItem(w, s, IDC_FormatSelectionInContext, true);
    AddItem(w, s, IDC_ShowTextInToolbar, true);
    AddItem(w, s, IDC_MinimalToolbarButtons, true);
    s->addSeparator();
    AddItem(w, s, IDC_SelectFont);
    s->addSeparator();
    AddItem(w, s, IDC_ColorKeyWord);
    AddItem(w, s, IDC_ColorString);
    AddItem(w, s, IDC_ColorComment);
    AddItem(w, s, IDC_ColorOperator);
    AddItem(w, s, IDC_ColorNumber);
    s->addSeparator();
    for (const NumberMenuRow& row : kNumberMenus) {
        (m.*row.menu)->setTitle(QString::fromLatin1(row.caption));
        s->addMenu(m.*row.menu);
    }

    // The toolbar was built before the menus: give its drop-down buttons their menus now.
    AttachDropDownMenus(w);
}

QAction* MenuItem(const MainWindow& w, int command) {
    auto found = w.menus.items.find(command);
    return found == w.menus.items.end() ? nullptr : found->second;
}

void SetMenus(MainWindow& w) {
    const SettingsRecord& s = AppSettings;
    // Only 1 counts as on here, while the other switches take any nonzero value as on.
    SetCheck(w, IDC_UseVelmontIncludes, s.UseVelmont == 1);
    SetCheck(w, IDC_MinimalToolbarButtons, s.MiniBar != 0);
    SetCheck(w, IDC_ShowTextInToolbar, s.ToolbarText != 0);
    // FindOption's result is dereferenced unchecked: the static_assert in OptionMenus.h stops the
    // build when a key has no row in the option table.
    for (const SwitchItemRow& row : kSwitchItems)
        SetCheck(w, row.command, RecordValue(s, *FindOption(row.key)) != 0);
    SetCheck(w, IDC_RemoveBlanksInPlain, s.RemoveBlanks != 0);
    SetCheck(w, IDC_FormatSelectionInContext, s.FormatInContext != 0);
    for (const NumberMenuRow& row : kNumberMenus)
        SetChoiceChecks(w, row.first, row.last, RecordValue(s, *FindOption(row.key)));
    if (w.hStatusText) w.hStatusText->setText(QString::fromStdString(StatusLine(s)));
}
