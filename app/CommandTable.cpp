/*
 * Holds one constant table that ties each command identifier to its texts, icon, key and handler,
 * plus the lookups other code uses to read it. BuildCommandActions walks the rows to make the
 * window's actions, and triggering one goes through Dispatch to RunCommand, which finds the row
 * here and calls its handler. Handlers are plain function pointers, so they get the window as an
 * argument and share state through it and AppSettings. Those that change a setting store the new
 * value first and refresh the menus, toolbar or editor afterwards, because the refreshing calls
 * are not handed the value.
 */
#include "app/CommandTable.h"

#include "app/Commands.h"
#include "app/Document.h"
#include "app/EditorView.h"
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
#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <array>

namespace {

// ---- Settings toggles: flip the lowest bit, then refresh ---------------------------------------

void ToggleToolbarText(MainWindow& w) {
    // The exclusive-or swaps 0 and 1 and leaves higher bits alone, so a stored 2 would become 3,
    // which still counts as on in the test below.
    AppSettings.ToolbarText ^= 1;
    // Switching text on (0 to 1) gives 55, switching it off gives 40. It has to be set before the
    // editor is moved, since that move takes its top edge from TBH.
    AppSettings.TBH = AppSettings.ToolbarText != 0 ? 55 : 40;
    CreateToolbar(w);
    // Changes the editor's position but not its size, so ResizeWindow has to come after it. The
    // test lets the toggle run while the window has no editor.
    if (w.hSci) w.hSci->move(5, AppSettings.TBH);
    ResizeWindow(w);
    SetMenus(w);
}

// TBH is worked out from ToolbarText alone, so this toggle rebuilds the toolbar without moving or
// resizing the editor.
void ToggleMiniBar(MainWindow& w) {
    AppSettings.MiniBar ^= 1;
    CreateToolbar(w);
    SetMenus(w);
}

// The reference must lead into AppSettings itself; with a copy, the flip would be lost and
// SetMenus would run with the old value still in force.
void ToggleSetting(MainWindow& w, int& setting) {
    setting ^= 1;
    SetMenus(w);
}

// A switch of the option table.
void ToggleOption(MainWindow& w, const char* key) {
    // key must name an entry of the option table, because the result of FindOption is dereferenced
    // untested. RecordValue yields a reference, so the flip lands in AppSettings.
    ToggleSetting(w, RecordValue(AppSettings, *FindOption(key)));
}

// Ctrl+R: the formatting settings back to the settings file's defaults.
void ResetFormatDefaults(MainWindow& w) {
    // No is the default button, so pressing Enter by habit leaves the settings as they are; Yes is
    // the one answer that goes on.
    if (QMessageBox::question(&w, QStringLiteral("Zorvane"),
                              QStringLiteral("Reset the formatting settings to their defaults?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    // The reset comes first: SetSciIndent receives just the editor, so the indent it applies must
    // already be in the settings. ChooseValue in app/Commands.cpp keeps the same order.
    ResetFormatSettings(AppSettings);
    SetMenus(w);
    SetSciIndent(w.hSci);
}

// The chosen colour, or the old one when the dialog is cancelled, is stored and shown at once in
// its own style only.
void ChooseColour(MainWindow& w, int& setting, int style, const char* what) {
    setting = SelectColor(&w, setting, QString::fromLatin1(what));
    // Each row has to pair a setting with its own style, as ColorString with SCE_B_STRING; a
    // mismatch would store one colour and repaint another kind of text.
    SCI_StyleSetFore(w.hSci, style, setting);
}

// The whole text on the clipboard as Unicode text (the editor holds UTF-8).
void CopyAll(MainWindow& w) {
    // Kept in a local so the bytes outlive the conversion below, which is given their length and
    // therefore does not stop at a zero byte within the text.
    const std::string text = SCI_GetText(w.hSci);
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The local help page beside the program, in a window of the program's own: it needs no browser.
// A page that is not there is named, so the user knows what is missing.
void OpenHelp(MainWindow& w) {
    // The folder is joined as it stands, so it must end with a separator: "/a/" gives
    // "/a/files/help.html", while "/a" would give "/afiles/help.html".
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

// Ctrl+F, the toolbar's Find and an F3 without a term use the default focus; Ctrl+H passes
// Replacement to start in the other field.
void Find(MainWindow& w, FindFocus focus = FindFocus::SearchTerm) {
    // The callback holds the window by reference, so the window must outlive every use the dialog
    // makes of it.
    DisplaySearch(
        &w, w.hSci, [&w] { w.SaveAllSettings(); }, focus);
}

// F3 and Shift+F3: the last search again, forward or backward; with no term yet, the dialog.
void FindAgain(MainWindow& w, int forward) {
    if (AppSettings.SearchTermD.empty()) return Find(w);
    // The direction travels through this shared variable, as the search call takes no such
    // argument; it must be set before the call. F3 passes 1 and Shift+F3 passes 0.
    FindForward = forward;
    SciFindTextAndSay(&w, w.hSci);
}

// ToolTipText calls this on each request, so the tip follows RemoveBlanks without a rebuild of the
// table. Both results are string literals, so the pointer stays valid. With the row's key added,
// the short form reads "Plain: left justify (Ctrl+Shift+L)".
const char* PlainTip() {
    return AppSettings.RemoveBlanks != 0 ? "Plain: left justify, remove blank lines"
                                         : "Plain: left justify";
}

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
// Keys are compared with their modifiers as a whole, so Ctrl+L and Ctrl+Shift+L are different keys
// and can belong to different rows.
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
// HasKey tests for this key code: a row with NoKey gets no shortcut, and KeyText returns nothing
// for it.
constexpr QKeyCombination NoKey = QKeyCombination(Qt::Key_unknown);

// A command with its caption, key and handler only: a menu item or a key.
constexpr CommandRow Item(int id, const char* caption, QKeyCombination key, CommandHandler run) {
    // Without an icon, ToolTipText answers nothing for the row, which is why tip can stay null
    // here.
    return {id, caption, nullptr, nullptr, key, nullptr, nullptr, 0, nullptr, run};
}

// A toolbar button.
constexpr CommandRow Button(int id, const char* caption, const char* icon, QKeyCombination key,
                            const char* tip, CommandHandler run) {
    // The tip shows the row's key when there is one: "Open (Ctrl+O)", but plain "Delete all text"
    // for Clear, which passes NoKey.
    return {id, caption, nullptr, icon, key, tip, nullptr, 0, nullptr, run};
}

// A toolbar button for what the editor does with a key of its own.
constexpr CommandRow EditorButton(int id, const char* caption, const char* icon,
                                  const char* editorKey, CommandHandler run) {
    // The caption doubles as the tip and editorKey is shown beside it, as in "Undo (Ctrl+Z)". The
    // row's own key stays NoKey, so no window shortcut competes with the editor's binding.
    return {id, caption, nullptr, icon, NoKey, caption, editorKey, 0, nullptr, run};
}

// The lambda captures nothing, which is what lets it convert to CommandHandler; a body can use w,
// reportLine and names visible at namespace scope. Commas in a body must stand inside parentheses,
// or the preprocessor would split the argument. Results, such as the bool from Save, are dropped.
#define RUN(body)                                                                                  \
    []([[maybe_unused]] MainWindow& w, [[maybe_unused]] std::size_t reportLine) { body; }

// None of these keys is one of the editor's editing keys, except Ctrl+L and Ctrl+Shift+L, which
// the window takes from it (PutAcceleratorsFirst). The keyed rows come first, in the help page's
// order; Undo, Redo, Paste, Indent and Outdent are the editor's own keys.
const auto Rows = std::to_array<CommandRow>({
    Button(IDC_Help, "Help", "xhelp", QKeyCombination(Qt::Key_F1), "Help", RUN(OpenHelp(w))),
    Button(IDC_Open, "Open", "xopen", QKeyCombination(Ctrl, Qt::Key_O), "Open",
           RUN(SelectAndOpen(*w.document))),
    Item(IDC_Save, "Save", QKeyCombination(Ctrl, Qt::Key_S), RUN(Save(*w.document))),
    {IDC_SaveAs, "Save As...", "SaveAs", "xsave", QKeyCombination(CtrlShift, Qt::Key_S), "Save As",
     nullptr, 0, nullptr, RUN(SaveAsFile(*w.document))},
    Item(IDC_Reload, "Reload", QKeyCombination(Ctrl, Qt::Key_L), RUN(Reload(*w.document))),
    Button(IDC_CopyAll, "CopyAll", "xcopyall", QKeyCombination(CtrlShift, Qt::Key_C), "Copy All",
           RUN(CopyAll(w))),
    Item(IDC_FindShortcut, "Find", QKeyCombination(Ctrl, Qt::Key_F), RUN(Find(w))),
    Item(IDC_FindNextKey, "Find Next", QKeyCombination(Qt::Key_F3), RUN(FindAgain(w, 1))),
    Item(IDC_FindPrevKey, "Find Previous", QKeyCombination(Shift, Qt::Key_F3),
         RUN(FindAgain(w, 0))),
    Item(IDC_ReplaceShortcut, "Replace", QKeyCombination(Ctrl, Qt::Key_H),
         RUN(Find(w, FindFocus::Replacement))),
    Item(IDC_GoToLine, "Go To Line", QKeyCombination(Ctrl, Qt::Key_G),
         RUN(GoToLine(&w, w.hSci, reportLine))),
    Button(IDC_Format, "Format", "logo", QKeyCombination(CtrlShift, Qt::Key_F), "Format",
           RUN(FormatWithStructureReport(w))),
    {IDC_Plain, "Plain", nullptr, "xunformat", QKeyCombination(CtrlShift, Qt::Key_L), nullptr,
     nullptr, 0, PlainTip, RUN(SciPlain(w.hSci))},
    Button(IDC_Quote, "Quote", "xcomment", QKeyCombination(Ctrl, Qt::Key_Q), "Quote",
           RUN(SCI_BlockComment(w.hSci))),
    Button(IDC_UnQuote, "UnQuote", "xuncomment", QKeyCombination(CtrlShift, Qt::Key_Q), "UnQuote",
           RUN(SCI_BlockUncomment(w.hSci))),
    Item(IDC_ResetFormatDefaults, "Reset Formatting Settings", QKeyCombination(Ctrl, Qt::Key_R),
         RUN(ResetFormatDefaults(w))),
    Button(IDC_IDE, "IDE", "xpbwin", QKeyCombination(Qt::Key_F6), "Open in IDE",
           RUN(OpenInIDE(&w, w.hSci, w.WorkBase(), w.document->Encoding()))),
    Button(IDC_Run, "Run", "xcompile", QKeyCombination(Qt::Key_F5), "Compile and Execute",
           RUN(CompileAndExecute(&w, w.hSci, w.WorkBase(), w.document->Encoding()))),
    Item(IDC_FocusToolbar, "Toolbar", QKeyCombination(Qt::Key_F10), RUN(FocusToolbar(w))),
    Item(IDC_ToggleFold, "Toggle Fold", QKeyCombination(Qt::Key_F8),
         RUN(SCI_ToggleFoldAtCaret(w.hSci))),
    Item(IDC_FoldAll, "Fold All", QKeyCombination(Ctrl, Qt::Key_F8),
         RUN(SCI_FoldAll(w.hSci, true))),
    Item(IDC_UnfoldAll, "Unfold All", QKeyCombination(CtrlShift, Qt::Key_F8),
         RUN(SCI_FoldAll(w.hSci, false))),
    Item(IDC_ProcedureList, "Procedure List", QKeyCombination(CtrlShift, Qt::Key_O),
         RUN(OpenProcedureList(w))),

    EditorButton(IDC_Undo, "Undo", "xundo", "Ctrl+Z", RUN(SCI_Undo(w.hSci))),
    EditorButton(IDC_Redo, "Redo", "xredo", "Ctrl+Y", RUN(SCI_Redo(w.hSci))),
    EditorButton(IDC_Paste, "Paste", "xpaste", "Ctrl+V", RUN(SCI_Paste(w.hSci))),
    EditorButton(IDC_Indent, "Indent", "xindent", "Tab", RUN(SCI_Tab(w.hSci))),
    EditorButton(IDC_Outdent, "Outdent", "xoutdent", "Shift+Tab", RUN(SCI_BackTab(w.hSci))),
    Button(IDC_Clear, "Clear", "xclear", NoKey, "Delete all text", RUN(SCI_ClearAll(w.hSci))),
    {IDC_Find, "Find", nullptr, "xsearch", NoKey, "Find & Replace", nullptr, IDC_FindShortcut,
     nullptr, RUN(Find(w))},
    Button(IDC_Font, "Font", "xfont", NoKey, "Display Select Font dialog",
           RUN(SelectMainFont(&w, w.hSci))),
    Button(IDC_Settings, "Settings", "xsettings", NoKey, "Displays Settings", RUN(ShowReport())),

    Item(IDC_ManageBlankLines, "Manage Blank Lines", NoKey,
         RUN(ToggleOption(w, "ManageBlankLines"))),
    Item(IDC_StandardizeComments, "Standardize Comments", NoKey,
         RUN(ToggleOption(w, "StdComment"))),
    Item(IDC_ShowTextInToolbar, "Show Text in Toolbar", NoKey, RUN(ToggleToolbarText(w))),
    Item(IDC_MinimalToolbarButtons, "Minimal Toolbar Buttons", NoKey, RUN(ToggleMiniBar(w))),
    Item(IDC_RemoveBlanksInPlain, "Remove Blanks in Plain", NoKey,
         RUN(ToggleSetting(w, AppSettings.RemoveBlanks))),
    Item(IDC_FormatSelectionInContext, "Format selection in context", NoKey,
         RUN(ToggleSetting(w, AppSettings.FormatInContext))),
    Item(IDC_SelectFont, "Select Font...", NoKey, RUN(SelectMainFont(&w, w.hSci))),
    Item(IDC_ColorKeyWord, "Select KeyWord Color...", NoKey,
         RUN(ChooseColour(w, AppSettings.ColorKeyWord, SCE_B_KEYWORD, "Keywords"))),
    Item(IDC_ColorString, "Select String Color...", NoKey,
         RUN(ChooseColour(w, AppSettings.ColorString, SCE_B_STRING, "Strings"))),
    Item(IDC_ColorComment, "Select Comment Color...", NoKey,
         RUN(ChooseColour(w, AppSettings.ColorComment, SCE_B_COMMENT, "Comments"))),
    Item(IDC_ColorOperator, "Select Operator Color...", NoKey,
         RUN(ChooseColour(w, AppSettings.ColorOperator, SCE_B_OPERATOR, "Operators"))),
    Item(IDC_ColorNumber, "Select Number Color...", NoKey,
         RUN(ChooseColour(w, AppSettings.ColorNumber, SCE_B_NUMBER, "Numbers"))),
    Item(IDC_SelectIDE, "Select IDE", NoKey, RUN(SelectIDE(&w))),
    Item(IDC_SelectCompiler, "Select Compiler", NoKey, RUN(SelectCompiler(&w))),
    Item(IDC_SelectPowerBASICIncludeFolder, "Select PowerBASIC Include Folder", NoKey,
         RUN(SelectPBFolder(&w))),
    Item(IDC_SelectVelmontIncludeFolder, "Select Velmont Include Folder", NoKey,
         RUN(SelectVelmontFolder(&w))),
    Item(IDC_UseVelmontIncludes, "Use Velmont Includes", NoKey,
         RUN(ToggleSetting(w, AppSettings.UseVelmont))),
});

#undef RUN

} // namespace

// A view of the table, not a copy: it keeps the row order and stays valid as long as the program
// runs.
std::span<const CommandRow> CommandRows() {
    return Rows;
}

// Searches from the top, so with a duplicate identifier the first row would win; identifiers must
// be unique, also because BuildCommandActions stores actions by them. IDC_Separator (1028) has no
// row and yields nullptr, on which RunCommand does nothing.
const CommandRow* FindCommand(int id) {
    const auto found = std::find_if(Rows.begin(), Rows.end(),
                                    [id](const CommandRow& row) { return row.id == id; });
    return found == Rows.end() ? nullptr : &*found;
}
