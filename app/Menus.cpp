#include "app/Menus.h"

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

#include <string>

namespace {

// Appends one item; checkable items are the ones whose check mark SetMenus maintains.
void AddItem(MainWindow& w, QMenu* menu, const char* caption, int command, bool checkable = false) {
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setData(command);
    item->setCheckable(checkable);
    w.menus.items[command] = item;
    QObject::connect(item, &QAction::triggered, &w, [&w, command] { Dispatch(w, command); });
}

// One choice of several: the items show a radio mark. SetMenus may still clear every mark, for
// a value outside the menu's range.
QMenu* NumberMenu(MainWindow& w, int first, int last) {
    auto* menu = new QMenu(&w);
    auto* group = new QActionGroup(menu);
    for (int id = first; id <= last; ++id) {
        AddItem(w, menu, std::to_string(id - first).c_str(), id, true);
        group->addAction(MenuItem(w, id));
    }
    return menu;
}

void SetCheck(MainWindow& w, int command, bool checked) {
    if (QAction* item = MenuItem(w, command)) item->setChecked(checked);
}

void SetChoiceChecks(MainWindow& w, int first, int last, int value) {
    for (int id = first; id <= last; ++id) SetCheck(w, id, value == id - first);
}

} // namespace

void CreateContextMenus(MainWindow& w) {
    ContextMenus& m = w.menus;
    for (const NumberMenuRow& row : kNumberMenus) m.*row.menu = NumberMenu(w, row.first, row.last);

    m.hMenuOpen = new QMenu(&w);
    AddItem(w, m.hMenuOpen, "Reload", IDC_Reload);
    m.hMenuOpen->addSeparator();
    AddItem(w, m.hMenuOpen, "Save", IDC_Save);
    AddItem(w, m.hMenuOpen, "Save As...", IDC_SaveAs);

    m.hMenuRun = new QMenu(&w);
    AddItem(w, m.hMenuRun, "Select IDE", IDC_SelectIDE);
    AddItem(w, m.hMenuRun, "Select Compiler", IDC_SelectCompiler);
    m.hMenuRun->addSeparator();
    AddItem(w, m.hMenuRun, "Select PowerBASIC Include Folder", IDC_SelectPowerBASICIncludeFolder);
    AddItem(w, m.hMenuRun, "Select Velmont Include Folder", IDC_SelectVelmontIncludeFolder);
    m.hMenuRun->addSeparator();
    AddItem(w, m.hMenuRun, "Use Velmont Includes", IDC_UseVelmontIncludes, true);

    m.hMenuSettings = new QMenu(&w);
    QMenu* s = m.hMenuSettings;
    AddItem(w, s, "Manage Blank Lines", IDC_ManageBlankLines, true);
    AddItem(w, s, "Standardize Comments", IDC_StandardizeComments, true);
    AddItem(w, s, "Remove Blanks in Plain", IDC_RemoveBlanksInPlain, true);
    AddItem(w, s, "Format selection in context", IDC_FormatSelectionInContext, true);
    AddItem(w, s, "Show Text in Toolbar", IDC_ShowTextInToolbar, true);
    AddItem(w, s, "Minimal Toolbar Buttons", IDC_MinimalToolbarButtons, true);
    s->addSeparator();
    AddItem(w, s, "Select Font...", IDC_SelectFont);
    s->addSeparator();
    AddItem(w, s, "Select KeyWord Color...", IDC_ColorKeyWord);
    AddItem(w, s, "Select String Color...", IDC_ColorString);
    AddItem(w, s, "Select Comment Color...", IDC_ColorComment);
    AddItem(w, s, "Select Operator Color...", IDC_ColorOperator);
    AddItem(w, s, "Select Number Color...", IDC_ColorNumber);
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
    SetCheck(w, IDC_UseVelmontIncludes, s.UseVelmont == 1);
    SetCheck(w, IDC_MinimalToolbarButtons, s.MiniBar != 0);
    SetCheck(w, IDC_ShowTextInToolbar, s.ToolbarText != 0);
    for (const SwitchItemRow& row : kSwitchItems)
        SetCheck(w, row.command, RecordValue(s, *FindOption(row.key)) != 0);
    SetCheck(w, IDC_RemoveBlanksInPlain, s.RemoveBlanks != 0);
    SetCheck(w, IDC_FormatSelectionInContext, s.FormatInContext != 0);
    for (const NumberMenuRow& row : kNumberMenus)
        SetChoiceChecks(w, row.first, row.last, RecordValue(s, *FindOption(row.key)));
    if (w.hStatusText) w.hStatusText->setText(QString::fromStdString(StatusLine(s)));
}
