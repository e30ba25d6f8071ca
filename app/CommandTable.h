// The window's commands, one row each: everything the toolbar, the menus, the keys, the
// tool-tips and the help page's key table know of a command comes from its row.
#pragma once

#include <QKeyCombination>

#include <cstddef>
#include <span>

class MainWindow;

// Runs a command. reportLine is the line of the structure report the status line showed before
// the command, 0 for none (Go To Line offers it).
using CommandHandler = void (*)(MainWindow& w, std::size_t reportLine);

struct CommandRow {
    int id;              // IDC_ in app/Commands.h
    const char* caption; // the menu item's text, and the button's unless button says otherwise
    const char* button;  // the toolbar caption when it differs from caption, else nullptr
    const char* icon;    // resource name under :/icons/, nullptr for none
    QKeyCombination key; // the window's key; Qt::Key_unknown for none
    const char* tip;     // the toolbar tool-tip's text, nullptr for none
    // The key the tool-tip names when it is not the row's own: the editor's own key for commands
    // the editor runs itself (Tab indents), or nullptr.
    const char* editorKey;
    int tipKeyOf;            // the command whose key the tool-tip names, 0 for this one
    const char* (*tipNow)(); // the tool-tip's text when it follows a setting, else nullptr
    CommandHandler run;
};

// Every command with a handler, those with a key first in the order the help page lists them.
std::span<const CommandRow> CommandRows();

// The row of id, or nullptr (the value choices of app/OptionMenus.h have none).
const CommandRow* FindCommand(int id);

// Whether a row has a key of the window.
inline bool HasKey(const CommandRow& row) {
    return row.key.key() != Qt::Key_unknown;
}
