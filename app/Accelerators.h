// The window's key table: every command that has a key of its own.
#pragma once

#include <QKeyCombination>

#include <optional>
#include <string>

class MainWindow;
class QWidget;

struct Accelerator {
    QKeyCombination key;
    int command;
};

// The table, in the order the help page lists it.
const Accelerator* AcceleratorsBegin();
const Accelerator* AcceleratorsEnd();

// Replaces the window's key table by its entries; they act anywhere in the window, the
// editor included.
void BuildAccelerators(MainWindow& w);

// Makes the window's keys come before the editor's own bindings (Scintilla binds Ctrl+L to cut
// a line and Ctrl+Shift+L to delete one).
void PutAcceleratorsFirst(QWidget* editor);

// The key of command in the table as the user reads it ("Ctrl+Shift+F"), or nothing.
std::optional<std::string> KeyText(int command);
