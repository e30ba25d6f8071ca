// The drop-down menus of the Open, Run and Settings buttons, their check marks and the status line.
#pragma once

#include <map>

class MainWindow;
class QAction;
class QMenu;

struct ContextMenus {
    QMenu* hMenuOpen = nullptr;
    QMenu* hMenuRun = nullptr;
    QMenu* hMenuSettings = nullptr;
    QMenu* hMenuIndentSize = nullptr;
    QMenu* hMenuMaxBlank = nullptr;
    QMenu* hMenuProcBlank = nullptr;
    QMenu* hMenuCommentPad = nullptr;
    std::map<int, QAction*> items; // every command item, by its command
};

// Creates the seven menus once; their items dispatch their commands to w.
void CreateContextMenus(MainWindow& w);

// The item of a command, or nullptr.
QAction* MenuItem(const MainWindow& w, int command);

// Sets every check mark from AppSettings and writes the StatusLine into the status bar.
void SetMenus(MainWindow& w);
