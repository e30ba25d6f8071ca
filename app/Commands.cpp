#include "app/Commands.h"

#include "app/Accelerators.h"
#include "app/Document.h"
#include "app/EditorView.h"
#include "app/Guard.h"
#include "app/HelpWindow.h"
#include "app/Layout.h"
#include "app/MainWindow.h"
#include "app/Menus.h"
#include "app/OptionMenus.h"
#include "app/SettingsReport.h"
#include "app/StructureStatus.h"
#include "app/Toolbar.h"
#include "editor/SciAppearance.h"
#include "editor/SciBlockComment.h"
#include "editor/SciCommands.h"
#include "editor/SciFolds.h"
#include "editor/SciOps.h"
#include "editor/SciSetup.h"
#include "search/FindDialog.h"
#include "search/GoToLine.h"
#include "search/SciFindText.h"
#include "settings/FormatSettings.h"
#include "settings/Settings.h"
#include "tools/CompileAndExecute.h"
#include "tools/OpenInIDE.h"
#include "tools/ToolPaths.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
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

// Indent and Outdent move lines by the formatter's indent, so the editor follows the settings.
void ChooseValue(MainWindow& w, int& setting, int value) {
    setting = value;
    SetMenus(w);
    SetSciIndent(w.hSci);
}

// Ctrl+R: the formatting settings back to the settings file's defaults.
void ResetFormatDefaults(MainWindow& w) {
    if (QMessageBox::question(&w, QStringLiteral("Zorvane"),
                              QStringLiteral("Reset the formatting settings to their defaults?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    ResetFormatSettings(AppSettings);
    SetMenus(w);
    SetSciIndent(w.hSci);
}

// The chosen colour, or the old one when the dialog is cancelled, is stored and shown at once in
// its own style only.
void ChooseColour(MainWindow& w, int& setting, int style, const char* what) {
    setting = SelectColor(&w, setting, QString::fromLatin1(what));
    SCI_StyleSetFore(w.hSci, style, setting);
}

// The whole text on the clipboard as Unicode text (the editor holds UTF-8).
void CopyAll(MainWindow& w) {
    const std::string text = SCI_GetText(w.hSci);
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The local help page beside the program, in a window of the program's own: it needs no browser.
// A page that is not there is named, so the user knows what is missing.
void OpenHelp(MainWindow& w) {
    const QString page = QString::fromStdString(w.ProgramFolder()) + "files/help.html";
    if (QFileInfo::exists(page)) {
        ShowHelpWindow(page, &w);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Help"),
                    QStringLiteral("The help page was not found."), QMessageBox::Ok, &w);
    box.setInformativeText(QStringLiteral("The help page is %1").arg(page));
    box.exec();
}

void Find(MainWindow& w, FindFocus focus = FindFocus::SearchTerm) {
    DisplaySearch(
        &w, w.hSci, [&w] { w.SaveAllSettings(); }, focus);
}

// F3 and Shift+F3: the last search again, forward or backward; with no term yet, the dialog.
void FindAgain(MainWindow& w, int forward) {
    if (AppSettings.SearchTermD.empty()) return Find(w);
    FindForward = forward;
    SciFindTextAndSay(&w, w.hSci);
}

void RunCommand(MainWindow& w, int id) {
    SettingsRecord& s = AppSettings;
    const std::size_t reportLine = TakeStructureReport(w);
    for (const NumberMenuRow& row : kNumberMenus)
        if (id >= row.first && id <= row.last)
            return ChooseValue(w, RecordValue(s, *FindOption(row.key)), id - row.first);
    for (const SwitchItemRow& row : kSwitchItems)
        if (id == row.command) return ToggleSetting(w, RecordValue(s, *FindOption(row.key)));
    switch (id) {
    case IDC_Open: return SelectAndOpen(*w.document);
    case IDC_SaveAs: SaveAsFile(*w.document); return;
    case IDC_Save: Save(*w.document); return;
    case IDC_Format: return FormatWithStructureReport(w);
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
    case IDC_RemoveBlanksInPlain: return ToggleSetting(w, s.RemoveBlanks);
    case IDC_FormatSelectionInContext: return ToggleSetting(w, s.FormatInContext);
    case IDC_ResetFormatDefaults: return ResetFormatDefaults(w);
    case IDC_Reload: return Reload(*w.document);
    case IDC_GoToLine: return GoToLine(&w, w.hSci, reportLine);
    case IDC_FindShortcut: return Find(w);
    case IDC_FindNextKey: return FindAgain(w, 1);
    case IDC_FindPrevKey: return FindAgain(w, 0);
    case IDC_ReplaceShortcut: return Find(w, FindFocus::Replacement);
    case IDC_FocusToolbar: return FocusToolbar(w);
    case IDC_SelectIDE: return SelectIDE(&w);
    case IDC_SelectCompiler: return SelectCompiler(&w);
    case IDC_SelectPowerBASICIncludeFolder: return SelectPBFolder(&w);
    case IDC_SelectVelmontIncludeFolder: return SelectVelmontFolder(&w);
    case IDC_UseVelmontIncludes: return ToggleSetting(w, s.UseVelmont);
    case IDC_ColorKeyWord: return ChooseColour(w, s.ColorKeyWord, SCE_B_KEYWORD, "Keywords");
    case IDC_ColorComment: return ChooseColour(w, s.ColorComment, SCE_B_COMMENT, "Comments");
    case IDC_ColorString: return ChooseColour(w, s.ColorString, SCE_B_STRING, "Strings");
    case IDC_ColorNumber: return ChooseColour(w, s.ColorNumber, SCE_B_NUMBER, "Numbers");
    case IDC_ColorOperator: return ChooseColour(w, s.ColorOperator, SCE_B_OPERATOR, "Operators");
    case IDC_ToggleFold: return SCI_ToggleFoldAtCaret(w.hSci);
    case IDC_FoldAll: return SCI_FoldAll(w.hSci, true);
    case IDC_UnfoldAll: return SCI_FoldAll(w.hSci, false);
    case IDC_ProcedureList: return OpenProcedureList(w);
    default: return; // controls, the separator and unknown identifiers
    }
}

// A tool-tip: what the button does and the key that runs it.
std::string WithKey(const char* what, const std::optional<std::string>& key) {
    return key ? std::string(what) + " (" + *key + ")" : std::string(what);
}

} // namespace

std::function<void(int id)> DispatchSpy;

void Dispatch(MainWindow& w, int id) {
    if (DispatchSpy) return DispatchSpy(id);
    // A compile waits for its compiler with the windows still repainting; nothing else runs
    // before it ends.
    if (CompileRunning()) return;
    Guarded(w, [&] { RunCommand(w, id); });
}

std::optional<std::string> ToolTipText(int id) {
    // Undo, Redo, Paste, Indent and Outdent show the editor's own keys.
    switch (id) {
    case IDC_Open: return WithKey("Open", KeyText(IDC_Open));
    case IDC_SaveAs: return WithKey("Save As", KeyText(IDC_SaveAs));
    case IDC_Format: return WithKey("Format", KeyText(IDC_Format));
    case IDC_Plain:
        return WithKey(AppSettings.RemoveBlanks != 0 ? "Plain: left justify, remove blank lines"
                                                     : "Plain: left justify",
                       KeyText(IDC_Plain));
    case IDC_Undo: return WithKey("Undo", "Ctrl+Z");
    case IDC_Redo: return WithKey("Redo", "Ctrl+Y");
    case IDC_Quote: return WithKey("Quote", KeyText(IDC_Quote));
    case IDC_UnQuote: return WithKey("UnQuote", KeyText(IDC_UnQuote));
    case IDC_Indent: return WithKey("Indent", "Tab");
    case IDC_Outdent: return WithKey("Outdent", "Shift+Tab");
    case IDC_Font: return "Display Select Font dialog";
    case IDC_Clear: return "Delete all text";
    case IDC_CopyAll: return WithKey("Copy All", KeyText(IDC_CopyAll));
    case IDC_Paste: return WithKey("Paste", "Ctrl+V");
    case IDC_IDE: return WithKey("Open in IDE", KeyText(IDC_IDE));
    case IDC_Run: return WithKey("Compile and Execute", KeyText(IDC_Run));
    case IDC_Find: return WithKey("Find & Replace", KeyText(IDC_FindShortcut));
    case IDC_Settings: return "Displays Settings";
    case IDC_Help: return WithKey("Help", KeyText(IDC_Help));
    default: return std::nullopt; // everything that is not a button
    }
}
