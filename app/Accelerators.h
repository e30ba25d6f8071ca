// The window's keys and the one action of each command, built from the command table.
#pragma once

#include <optional>
#include <string>

class MainWindow;
class QAction;
class QWidget;

// Builds the action of every command of the table, owned by the window: its text, icon and key
// come from the row, and triggering it dispatches the command. The keys act anywhere in the
// window, the editor included.
void BuildCommandActions(MainWindow& w);

// The action of command, or nullptr for an identifier without a row.
QAction* CommandAction(const MainWindow& w, int command);

// Makes the window's keys come before the editor's own bindings (Scintilla binds Ctrl+L to cut
// a line and Ctrl+Shift+L to delete one).
void PutAcceleratorsFirst(QWidget* editor);

// The key of command as the user reads it ("Ctrl+Shift+F"), or nothing.
std::optional<std::string> KeyText(int command);
