// The window's five keys: F1, Ctrl+F, Ctrl+G, Ctrl+L and Ctrl+R.
#pragma once

class MainWindow;
class QWidget;

// Replaces the window's key table by the five entries; they act anywhere in the window, the
// editor included.
void BuildAccelerators(MainWindow& w);

// Makes the window's keys come before the editor's own bindings (Scintilla binds Ctrl+L).
void PutAcceleratorsFirst(QWidget* editor);
