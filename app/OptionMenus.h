// How the window offers the options of the option table: a submenu of choices for each number,
// a check item for each switch. The window takes any value its settings file holds; the menus
// offer a few of them.
#pragma once

#include "app/Commands.h"
#include "app/Menus.h"
#include "format/OptionTable.h"

#include <string_view>

class QMenu;

struct NumberMenuRow {
    const char* key;     // the row of the option table
    int first;           // the command of choice "0"; choice k is first + k
    int last;            // the command of the largest choice
    const char* caption; // of the submenu in the Settings menu
    QMenu* ContextMenus::*menu;
};

inline constexpr NumberMenuRow kNumberMenus[] = {
    {"IndentSize", IDC_IndentSize0, IDC_IndentSize8, "Indent Size", &ContextMenus::hMenuIndentSize},
    {"maxB", IDC_MaxBlank0, IDC_MaxBlank5, "Max Consecutive Blank Lines",
     &ContextMenus::hMenuMaxBlank},
    {"procB", IDC_ProcBlank0, IDC_ProcBlank5, "Pre-Procedure Blank Lines",
     &ContextMenus::hMenuProcBlank},
    {"CommentPad", IDC_CommentPad0, IDC_CommentPad5, "Comment Pad (#Spaces)",
     &ContextMenus::hMenuCommentPad},
};

struct SwitchItemRow {
    const char* key; // the row of the option table
    int command;     // the check item that turns it on and off
};

inline constexpr SwitchItemRow kSwitchItems[] = {
    {"ManageBlankLines", IDC_ManageBlankLines},
    {"StdComment", IDC_StandardizeComments},
};

// Every option of the table has its place in the menus, and every choice lies in its range.
static_assert([] {
    for (const OptionRow& row : kOptionTable) {
        int places = 0;
        for (const NumberMenuRow& m : kNumberMenus)
            if (std::string_view(m.key) == row.key && !row.isSwitch &&
                row.InRange(m.last - m.first))
                ++places;
        for (const SwitchItemRow& s : kSwitchItems)
            if (std::string_view(s.key) == row.key && row.isSwitch) ++places;
        if (places != 1) return false;
    }
    return std::size(kNumberMenus) + std::size(kSwitchItems) == std::size(kOptionTable);
}());
