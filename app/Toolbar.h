// The toolbar: 26 entries, captions and minimal mode from the settings, rebuilt on a change.
#pragma once

#include <array>

class MainWindow;

// A place on the toolbar; the button's caption, icon and tool-tip come from its command's row.
struct ToolbarEntry {
    int command;  // 0 for a separator
    bool minimal; // also built in minimal mode
};

extern const std::array<ToolbarEntry, 26> ToolbarEntries;

// Destroys the toolbar if there is one and builds it anew from AppSettings.ToolbarText and
// AppSettings.MiniBar at the top of the client area. The editor is not moved.
void CreateToolbar(MainWindow& w);

// Gives the drop-down buttons (Open, Run, Settings) their menus, once both exist.
void AttachDropDownMenus(MainWindow& w);

// F10: the focus on the first toolbar button. Left and Right then move between the buttons,
// Enter and Space press one, Down opens a button's drop-down menu, Esc goes back to the editor.
void FocusToolbar(MainWindow& w);
