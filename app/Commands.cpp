#include "app/Commands.h"

#include "app/Document.h"
#include "app/Guard.h"
#include "app/Layout.h"
#include "app/MainWindow.h"
#include "app/Menus.h"
#include "app/SettingsReport.h"
#include "app/Toolbar.h"
#include "editor/SciAppearance.h"
#include "editor/SciBlockComment.h"
#include "editor/SciCommands.h"
#include "editor/SciOps.h"
#include "editor/SciSetup.h"
#include "search/FindDialog.h"
#include "search/GoToLine.h"
#include "settings/Settings.h"
#include "tools/CompileAndExecute.h"
#include "tools/OpenInIDE.h"
#include "tools/ToolPaths.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <Qsci/qsciscintillabase.h>

namespace {

// ---- Settings toggles: flip the lowest bit, then refresh ---------------------------------------

void ToggleToolbarText(MainWindow& w) {
    AppSettings.ToolbarText ^= 1;
    AppSettings.TBH = AppSettings.ToolbarText != 0 ? 55 : 40;
    CreateToolbar(w);
    if (w.hSci) w.hSci->move(5, AppSettings.TBH);
    ResizeWindow(w);
    SetMenus(w);
}

void ToggleMiniBar(MainWindow& w) {
    AppSettings.MiniBar ^= 1;
    CreateToolbar(w);
    SetMenus(w);
}

void ToggleSetting(MainWindow& w, int& setting) {
    setting ^= 1;
    SetMenus(w);
}

void ChooseValue(MainWindow& w, int& setting, int value) {
    setting = value;
    SetMenus(w);
}

// Ctrl+R: the formatting settings back to the settings file's defaults.
void ResetFormatDefaults(MainWindow& w) {
    AppSettings.ManageBlankLines = 1;
    AppSettings.StdComment = 1;
    AppSettings.RemoveBlanks = 1;
    AppSettings.procB = 2;
    AppSettings.maxB = 1;
    AppSettings.IndentSize = 3;
    AppSettings.CommentPad = 1;
    SetMenus(w);
}

// The chosen colour, or the old one when the dialog is cancelled, is stored and shown at once in
// its own style only.
void ChooseColour(MainWindow& w, int& setting, int style) {
    setting = SelectColor(&w, setting);
    SCI_StyleSetFore(w.hSci, style, setting);
}

// The whole text on the clipboard as Unicode text (the editor holds UTF-8).
void CopyAll(MainWindow& w) {
    const std::string text = SCI_GetText(w.hSci);
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The local help page beside the program, in the desktop's browser; failures are not reported.
void OpenHelp(MainWindow& w) {
    const QString page = QString::fromStdString(w.ProgramFolder()) + "files/help.html";
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void Find(MainWindow& w) {
    DisplaySearch(&w, w.hSci, [&w] { w.SaveAllSettings(); });
}

void RunCommand(MainWindow& w, int id) {
    SettingsRecord& s = AppSettings;
    if (id >= IDC_IndentSize0 && id <= IDC_IndentSize8) {
        return ChooseValue(w, s.IndentSize, id - IDC_IndentSize0);
    }
    if (id >= IDC_MaxBlank0 && id <= IDC_MaxBlank5)
        return ChooseValue(w, s.maxB, id - IDC_MaxBlank0);
    if (id >= IDC_ProcBlank0 && id <= IDC_ProcBlank5) {
        return ChooseValue(w, s.procB, id - IDC_ProcBlank0);
    }
    if (id >= IDC_CommentPad0 && id <= IDC_CommentPad5) {
        return ChooseValue(w, s.CommentPad, id - IDC_CommentPad0);
    }
    switch (id) {
    case IDC_Open: return SelectAndOpen(*w.document);
    case IDC_SaveAs: SaveAsFile(*w.document); return;
    case IDC_Save: Save(*w.document); return;
    case IDC_Format: return SciFormat(w.hSci);
    case IDC_Plain: return SciPlain(w.hSci);
    case IDC_Undo: return SCI_Undo(w.hSci);
    case IDC_Redo: return SCI_Redo(w.hSci);
    case IDC_Quote: return SCI_BlockComment(w.hSci);
    case IDC_UnQuote: return SCI_BlockUncomment(w.hSci);
    case IDC_Indent: return SCI_Tab(w.hSci);
    case IDC_Outdent: return SCI_BackTab(w.hSci);
    case IDC_Font: return SelectMainFont(&w, w.hSci);
    case IDC_Clear: return SCI_ClearAll(w.hSci);
    case IDC_CopyAll: return CopyAll(w);
    case IDC_Paste: return SCI_Paste(w.hSci);
    case IDC_IDE: return OpenInIDE(&w, w.hSci, w.WorkBase(), w.document->Encoding());
    case IDC_Run: return CompileAndExecute(&w, w.hSci, w.WorkBase(), w.document->Encoding());
    case IDC_Find: return Find(w);
    case IDC_Settings: return ShowReport();
    case IDC_Help: return OpenHelp(w);
    case IDC_ShowTextInToolbar: return ToggleToolbarText(w);
    case IDC_MinimalToolbarButtons: return ToggleMiniBar(w);
    case IDC_SelectFont: return SelectMainFont(&w, w.hSci);
    case IDC_StandardizeComments: return ToggleSetting(w, s.StdComment);
    case IDC_RemoveBlanksInPlain: return ToggleSetting(w, s.RemoveBlanks);
    case IDC_ManageBlankLines: return ToggleSetting(w, s.ManageBlankLines);
    case IDC_ResetFormatDefaults: return ResetFormatDefaults(w);
    case IDC_Reload: return Reload(*w.document);
    case IDC_GoToLine: return GoToLine(&w, w.hSci);
    case IDC_FindShortcut: return Find(w);
    case IDC_SelectIDE: return SelectIDE(&w);
    case IDC_SelectCompiler: return SelectCompiler(&w);
    case IDC_SelectPowerBASICIncludeFolder: return SelectPBFolder(&w);
    case IDC_SelectVelmontIncludeFolder: return SelectVelmontFolder(&w);
    case IDC_UseVelmontIncludes: return ToggleSetting(w, s.UseVelmont);
    case IDC_ColorKeyWord: return ChooseColour(w, s.ColorKeyWord, SCE_B_KEYWORD);
    case IDC_ColorComment: return ChooseColour(w, s.ColorComment, SCE_B_COMMENT);
    case IDC_ColorString: return ChooseColour(w, s.ColorString, SCE_B_STRING);
    case IDC_ColorNumber: return ChooseColour(w, s.ColorNumber, SCE_B_NUMBER);
    case IDC_ColorOperator: return ChooseColour(w, s.ColorOperator, SCE_B_OPERATOR);
    default: return; // controls, the separator and unknown identifiers
    }
}

} // namespace

void Dispatch(MainWindow& w, int id) {
    // A compile waits for its compiler with the windows still repainting; nothing else runs
    // before it ends.
    if (CompileRunning()) return;
    Guarded(w, [&] { RunCommand(w, id); });
}

std::optional<std::string> ToolTipText(int id) {
    switch (id) {
    case IDC_Open: return "Open existing source code file";
    case IDC_SaveAs: return "Save source code to a new file";
    case IDC_Format: return "Format all source code";
    case IDC_Plain:
        return AppSettings.RemoveBlanks != 0 ? "Left justify all text and remove all blanks"
                                             : "Left justify all text";
    case IDC_Undo: return "Undo last editing action";
    case IDC_Redo: return "Restore last Undo action";
    case IDC_Quote: return "Add single quote to selected lines";
    case IDC_UnQuote: return "Remove single quote from selected lines";
    case IDC_Indent: return "Indent selected lines";
    case IDC_Outdent: return "Un-indent selected lines";
    case IDC_Font: return "Display Select Font dialog";
    case IDC_Clear: return "Delete all text";
    case IDC_CopyAll: return "Copy all source code";
    case IDC_Paste: return "Paste clipboard content at cursor";
    case IDC_Find: return "Open Find & Replace Dialog";
    case IDC_Settings: return "Displays Settings";
    case IDC_Help: return "Open Online Help Page";
    default: return std::nullopt; // IDE, Run and everything that is not a button
    }
}
