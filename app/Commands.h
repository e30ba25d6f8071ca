// Control and command identifiers of the main window, and the one dispatcher that runs them.
#pragma once

#include <functional>
#include <optional>
#include <string>

class MainWindow;

// Controls.
inline constexpr int IDC_Editor = 1000;
inline constexpr int IDC_Toolbar = 1001;
inline constexpr int IDC_StatusBar = 1002;

// Toolbar buttons.
inline constexpr int IDC_Open = 1003;
inline constexpr int IDC_SaveAs = 1004;
inline constexpr int IDC_Format = 1005;
inline constexpr int IDC_Plain = 1006;
inline constexpr int IDC_Undo = 1007;
inline constexpr int IDC_Redo = 1008;
inline constexpr int IDC_Quote = 1009;
inline constexpr int IDC_UnQuote = 1010;
inline constexpr int IDC_Indent = 1011;
inline constexpr int IDC_Outdent = 1012;
inline constexpr int IDC_Font = 1013;
inline constexpr int IDC_Clear = 1014;
inline constexpr int IDC_CopyAll = 1015;
inline constexpr int IDC_Paste = 1016;
inline constexpr int IDC_IDE = 1017;
inline constexpr int IDC_Run = 1018;
inline constexpr int IDC_Find = 1019;
inline constexpr int IDC_Settings = 1020;
inline constexpr int IDC_Help = 1021;

// Menu items and keys.
inline constexpr int IDC_ShowTextInToolbar = 1022;
inline constexpr int IDC_MinimalToolbarButtons = 1023;
inline constexpr int IDC_SelectFont = 1024;
inline constexpr int IDC_StandardizeComments = 1025;
inline constexpr int IDC_RemoveBlanksInPlain = 1026;
inline constexpr int IDC_ManageBlankLines = 1027;
inline constexpr int IDC_Separator = 1028; // passed with menu separators, never raised
inline constexpr int IDC_ResetFormatDefaults = 1029;
inline constexpr int IDC_Reload = 1030;
inline constexpr int IDC_GoToLine = 1031;
inline constexpr int IDC_FindShortcut = 1032;
inline constexpr int IDC_SelectIDE = 1033;
inline constexpr int IDC_SelectCompiler = 1034;
inline constexpr int IDC_SelectPowerBASICIncludeFolder = 1035;
inline constexpr int IDC_SelectVelmontIncludeFolder = 1036;
inline constexpr int IDC_UseVelmontIncludes = 1037;

// Value choices: the value is the identifier minus the group's first identifier.
inline constexpr int IDC_IndentSize0 = 1038;
inline constexpr int IDC_IndentSize1 = 1039;
inline constexpr int IDC_IndentSize2 = 1040;
inline constexpr int IDC_IndentSize3 = 1041;
inline constexpr int IDC_IndentSize4 = 1042;
inline constexpr int IDC_IndentSize5 = 1043;
inline constexpr int IDC_IndentSize6 = 1044;
inline constexpr int IDC_IndentSize7 = 1045;
inline constexpr int IDC_IndentSize8 = 1046;
inline constexpr int IDC_MaxBlank0 = 1047;
inline constexpr int IDC_MaxBlank1 = 1048;
inline constexpr int IDC_MaxBlank2 = 1049;
inline constexpr int IDC_MaxBlank3 = 1050;
inline constexpr int IDC_MaxBlank4 = 1051;
inline constexpr int IDC_MaxBlank5 = 1052;
inline constexpr int IDC_ProcBlank0 = 1053;
inline constexpr int IDC_ProcBlank1 = 1054;
inline constexpr int IDC_ProcBlank2 = 1055;
inline constexpr int IDC_ProcBlank3 = 1056;
inline constexpr int IDC_ProcBlank4 = 1057;
inline constexpr int IDC_ProcBlank5 = 1058;
inline constexpr int IDC_CommentPad0 = 1059;
inline constexpr int IDC_CommentPad1 = 1060;
inline constexpr int IDC_CommentPad2 = 1061;
inline constexpr int IDC_CommentPad3 = 1062;
inline constexpr int IDC_CommentPad4 = 1063;
inline constexpr int IDC_CommentPad5 = 1064;

// Colour commands.
inline constexpr int IDC_ColorKeyWord = 1065;
inline constexpr int IDC_ColorComment = 1066;
inline constexpr int IDC_ColorString = 1067;
inline constexpr int IDC_ColorNumber = 1068;
inline constexpr int IDC_ColorOperator = 1069;

// Documents, beyond the toolbar's Open and SaveAs.
inline constexpr int IDC_Save = 1070;

// Keys only: F3 and Shift+F3 search again without the dialog, Ctrl+H opens the dialog for a
// replacement, F10 puts the focus on the toolbar.
inline constexpr int IDC_FindNextKey = 1071;
inline constexpr int IDC_FindPrevKey = 1072;
inline constexpr int IDC_ReplaceShortcut = 1073;
inline constexpr int IDC_FocusToolbar = 1074;

// Settings added later.
inline constexpr int IDC_FormatSelectionInContext = 1075;

// Folds and the procedure list: the editor's context menu and keys.
inline constexpr int IDC_ToggleFold = 1076;
inline constexpr int IDC_FoldAll = 1077;
inline constexpr int IDC_UnfoldAll = 1078;
inline constexpr int IDC_ProcedureList = 1079;

// Runs the one action of the identifier; identifiers without an action are ignored, and so is
// every identifier while a compile is under way.
void Dispatch(MainWindow& w, int id);

// Tests only: when set, receives each identifier Dispatch would run, and nothing runs.
extern std::function<void(int id)> DispatchSpy;

// The tool-tip of a toolbar command (1003 to 1021): what it does and the key that runs it, read
// at the moment of the request from the command's row; none for every other identifier.
std::optional<std::string> ToolTipText(int id);
