// The window's keys: F1, Ctrl+F, Ctrl+G, Ctrl+L, Ctrl+R, Ctrl+S and Ctrl+Shift+S.
#pragma once

class MainWindow;
class QWidget;

// Replaces the window's key table by its entries; they act anywhere in the window, the
// editor included.
void BuildAccelerators(MainWindow& w);

// Makes the window's keys come before the editor's own bindings (Scintilla binds Ctrl+L).
void PutAcceleratorsFirst(QWidget* editor);
