// The seven drop-down menus: captions, commands, check marks, and their life across rebuilds.
#include "WindowFixture.h"

#include <QActionGroup>

#include "app/Commands.h"
#include "app/Toolbar.h"
#include "settings/Settings.h"

#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each entry as "caption=command", "-" for a separator, ">caption" for a submenu.
std::vector<std::string> Entries(const QMenu* menu) {
    std::vector<std::string> out;
    // Actions come in menu order, so a comparison with this list checks the order as well as the
    // captions.
    for (const QAction* a : menu->actions()) {
        // Separators and submenus are sorted out before the last branch, which would otherwise
        // list them as if they were commands.
        if (a->isSeparator())
            out.push_back("-");
        else if (a->menu())
            out.push_back(std::string(">").append(a->text().toStdString()));
        else
            out.push_back(a->text().toStdString() + "=" + std::to_string(a->data().toInt()));
    }
    return out;
}

// Captions of the checked items of a menu.
std::vector<std::string> Checked(const QMenu* menu) {
    std::vector<std::string> out;
    // An action that cannot be checked reports false, so plain commands and separators never get
    // into the list.
    for (const QAction* a : menu->actions()) {
        if (a->isChecked()) out.push_back(a->text().toStdString());
    }
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

TEST_F(WindowTest, MenuCaptionsAndCommands) {
    const ContextMenus& m = OpenShown().menus;
    // The ids are written as numbers on purpose: a constant that got another value fails here,
    // even if all the code still agreed on its name.
    EXPECT_EQ(Entries(m.hMenuOpen), (Strings{"Reload=1030", "-", "Save=1070", "Save As...=1004"}));
    EXPECT_EQ(Entries(m.hMenuRun),
              (Strings{"Select IDE=1033", "Select Compiler=1034", "-",
                       "Select PowerBASIC Include Folder=1035",
                       "Select Velmont Include Folder=1036", "-", "Use Velmont Includes=1037"}));
    EXPECT_EQ(Entries(m.hMenuSettings),
              (Strings{"Manage Blank Lines=1027", "Standardize Comments=1025",
                       "Remove Blanks in Plain=1026", "Format selection in context=1075",
                       "Show Text in Toolbar=1022", "Minimal Toolbar Buttons=1023", "-",
                       "Select Font...=1024", "-", "Select KeyWord Color...=1065",
                       "Select String Color...=1067", "Select Comment Color...=1066",
                       "Select Operator Color...=1069", "Select Number Color...=1068", "-",
                       ">Indent Size", ">Max Consecutive Blank Lines", ">Pre-Procedure Blank Lines",
                       ">Comment Pad (#Spaces)"}));
    // The ids run without a gap, so size n is IDC_IndentSize0 + n: size 5 is 1038 + 5 = 1043. The
    // other tests choose their items by this sum.
    EXPECT_EQ(Entries(m.hMenuIndentSize), (Strings{"0=1038", "1=1039", "2=1040", "3=1041", "4=1042",
                                                   "5=1043", "6=1044", "7=1045", "8=1046"}));
    EXPECT_EQ(Entries(m.hMenuMaxBlank),
              (Strings{"0=1047", "1=1048", "2=1049", "3=1050", "4=1051", "5=1052"}));
    EXPECT_EQ(Entries(m.hMenuProcBlank),
              (Strings{"0=1053", "1=1054", "2=1055", "3=1056", "4=1057", "5=1058"}));
    EXPECT_EQ(Entries(m.hMenuCommentPad),
              (Strings{"0=1059", "1=1060", "2=1061", "3=1062", "4=1063", "5=1064"}));
}

TEST_F(WindowTest, CheckMarksWithDefaults) {
    const ContextMenus& m = OpenShown().menus;
    EXPECT_EQ(Checked(m.hMenuRun), Strings{"Use Velmont Includes"});
    EXPECT_EQ(Checked(m.hMenuSettings),
              (Strings{"Manage Blank Lines", "Standardize Comments", "Remove Blanks in Plain",
                       "Show Text in Toolbar"}));
    EXPECT_EQ(Checked(m.hMenuIndentSize), Strings{"3"});
    EXPECT_EQ(Checked(m.hMenuMaxBlank), Strings{"1"});
    EXPECT_EQ(Checked(m.hMenuProcBlank), Strings{"2"});
    EXPECT_EQ(Checked(m.hMenuCommentPad), Strings{"1"});
}

TEST_F(WindowTest, CheckMarksFollowChoicesMadeInTheMenus) {
    MainWindow& w = OpenShown();
    const ContextMenus& m = w.menus;
    // Through the items themselves, as a click does.
    MenuItem(w, IDC_IndentSize0 + 5)->trigger();
    // Each toggle starts from its default: Manage Blank Lines goes off, Minimal Toolbar Buttons
    // goes on, and Use Velmont Includes goes off.
    MenuItem(w, IDC_ManageBlankLines)->trigger();
    MenuItem(w, IDC_MinimalToolbarButtons)->trigger();
    MenuItem(w, IDC_UseVelmontIncludes)->trigger();
    MenuItem(w, IDC_MaxBlank0 + 0)->trigger();
    EXPECT_EQ(Checked(m.hMenuIndentSize), Strings{"5"});
    EXPECT_EQ(Checked(m.hMenuMaxBlank), Strings{"0"});
    // The Run menu has one item that can be checked, so with that one off its list is empty.
    EXPECT_EQ(Checked(m.hMenuRun), Strings{});
    EXPECT_EQ(Checked(m.hMenuSettings),
              (Strings{"Standardize Comments", "Remove Blanks in Plain", "Show Text in Toolbar",
                       "Minimal Toolbar Buttons"}));
    EXPECT_TRUE(w.hStatusText->text().contains("   Indent: 5   "))
        << w.hStatusText->text().toStdString();
    EXPECT_TRUE(w.hStatusText->text().startsWith(" ManageB: No   RemoveB: Yes"));

    // A click on a checked choice keeps it the one checked item.
    MenuItem(w, IDC_IndentSize0 + 5)->trigger();
    // A toggle would lose its mark on a second click. In an exclusive group the checked item stays
    // checked.
    EXPECT_EQ(Checked(m.hMenuIndentSize), Strings{"5"});
}

TEST_F(WindowTest, OutOfRangeValuesCheckNothingAndShowAsRead) {
    // Values that no menu offers: sizes end at 8 and blank lines start at 0. The two switches get
    // numbers other than 0 and 1.
    WriteIni("IndentSize= 9\nmaxB=-1\nManageBlankLines= 2\nUseVelmont= 3\n");
    MainWindow& w = OpenShown();
    // There is no item for 9, and the value is not moved to the nearest one, so the whole group
    // stays without a mark.
    EXPECT_EQ(Checked(w.menus.hMenuIndentSize), Strings{});
    EXPECT_EQ(Checked(w.menus.hMenuMaxBlank), Strings{});
    EXPECT_EQ(Checked(w.menus.hMenuRun), Strings{}) << "only a UseVelmont of exactly 1 is checked";
    // Counts are shown just as they were read, 9 and -1, while the switch value 2 appears as Yes.
    EXPECT_EQ(w.hStatusText->text().toStdString(), " ManageB: Yes   RemoveB: Yes   StandardC: Yes"
                                                   "   Indent: 9   ProcB: 2   MaxB:-1   PadB: 1"
                                                   "   InContext: No");

    // Toggles flip the lowest bit only: 2 becomes 3, and both count as on.
    Dispatch(w, IDC_ManageBlankLines);
    // In binary, 10 becomes 11. A toggle that wrote 0 or 1 would lose the rest of the value.
    EXPECT_EQ(AppSettings.ManageBlankLines, 3);
    EXPECT_TRUE(MenuItem(w, IDC_ManageBlankLines)->isChecked());
    Dispatch(w, IDC_UseVelmontIncludes);
    // The same flip the other way, from 3 to 2. As only a value of exactly 1 gets the mark here,
    // neither of them is checked.
    EXPECT_EQ(AppSettings.UseVelmont, 2);
}

// A menu draws a radio mark for the items of an exclusive group, a check box for the others.
TEST_F(WindowTest, NumberChoicesShowARadioMarkAndTogglesACheckBox) {
    MainWindow& w = OpenShown();
    // The four number menus share one unbroken run of ids, 9 sizes and three times 6 counts, so a
    // single loop reaches all 27 items.
    for (int id = IDC_IndentSize0; id <= IDC_CommentPad5; ++id) {
        const QAction* item = MenuItem(w, id);
        // Ends the test at a missing item, because the next line uses the pointer.
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->actionGroup() && item->actionGroup()->isExclusive()) << id;
    }
    for (int id : {IDC_ManageBlankLines, IDC_StandardizeComments, IDC_RemoveBlanksInPlain,
                   IDC_ShowTextInToolbar, IDC_MinimalToolbarButtons, IDC_UseVelmontIncludes})
        EXPECT_EQ(MenuItem(w, id)->actionGroup(), nullptr) << id;
    // Choosing the checked value again keeps its mark.
    MenuItem(w, IDC_IndentSize0 + 3)->trigger();
    EXPECT_EQ(Checked(w.menus.hMenuIndentSize), Strings{"3"});
}

TEST_F(WindowTest, ToolbarRebuildKeepsMenusAndReattachesThem) {
    MainWindow& w = OpenShown();
    // A size other than the default, so that menus built again with default marks would be told
    // apart from the ones that were kept.
    Dispatch(w, IDC_IndentSize0 + 7);
    // A copy of the menu pointers, not a reference. A reference would follow w.menus and make the
    // comparison below compare it with itself.
    const ContextMenus before = w.menus;
    Dispatch(w, IDC_MinimalToolbarButtons);
    Dispatch(w, IDC_ShowTextInToolbar);
    EXPECT_EQ(w.menus.hMenuSettings, before.hMenuSettings);
    EXPECT_EQ(Checked(w.menus.hMenuIndentSize), Strings{"7"});
    std::map<int, QMenu*> attached;
    // Goes through the toolbar's actions and notes the menu of each tool button under its command
    // id. The cast gives null for a separator's widget, and buttons without a menu are passed
    // over.
    for (QAction* a : w.hToolbar->actions()) {
        if (auto* b = qobject_cast<QToolButton*>(w.hToolbar->widgetForAction(a)); b && b->menu()) {
            attached[a->data().toInt()] = b->menu();
        }
    }
    // Comparing whole maps shows that these three buttons have a menu and no others do, and that
    // each menu is the very object from before the toolbar changed.
    EXPECT_EQ(attached, (std::map<int, QMenu*>{{IDC_Open, before.hMenuOpen},
                                               {IDC_Run, before.hMenuRun},
                                               {IDC_Settings, before.hMenuSettings}}));
}
