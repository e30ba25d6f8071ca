#include "editor/SciSetup.h"

#include "editor/SciKeys.h"
#include "editor/SciUndoSelection.h"

#include "fileio/ReadFile.h"
#include "settings/Settings.h"

#include <QWidget>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

std::string KeywordList;

namespace {
// Light blue (0x00BBGGRR), under the text's own colours.
constexpr int SelectionColour = 0xF0C8A0;
} // namespace

SciHandle CreateSciControl(QWidget* parent) {
    auto* sci = new QsciScintillaBase(parent);
    sci->setObjectName("Editor");
    // Provisional size: the window's layout sets the real one on every resize.
    sci->setGeometry(5, AppSettings.TBH, 180, 350);
    KeepModifiedKeysOutOfText(sci);
    RestoreSelectionsOnUndo(sci);
    // A document without a line break takes CR LF, the line end these files are written with;
    // every load sets the mode from the document.
    SCI_SetEOLMode(sci, SC_EOL_CRLF);
    if (parent != nullptr) sci->show();
    return sci;
}

namespace {

// Lower case of the single-byte (Latin-1) letters of the ANSI keyword file. The lexer compares
// ASCII words only, which is what PowerBASIC keywords are.
char LowerLatin1(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 0x20);
    return c;
}

} // namespace

void LoadKeywords(const std::string& path) {
    KeywordList.clear();
    // A missing list is created empty; a list that cannot be read leaves the keywords empty.
    std::string bytes;
    if (ReadWholeFile(path, bytes, {.createMissing = true})) return;

    std::string list;
    list.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            list += ' ';
            ++i;
        } else {
            list += LowerLatin1(bytes[i]);
        }
    }
    KeywordList = std::move(list);
}

void ApplySciColours(SciHandle hSci) {
    SCI_StyleSetFore(hSci, SCE_B_KEYWORD, AppSettings.ColorKeyWord);
    SCI_StyleSetFore(hSci, SCE_B_STRING, AppSettings.ColorString);
    SCI_StyleSetFore(hSci, SCE_B_COMMENT, AppSettings.ColorComment);
    SCI_StyleSetFore(hSci, SCE_B_OPERATOR, AppSettings.ColorOperator);
    SCI_StyleSetFore(hSci, SCE_B_NUMBER, AppSettings.ColorNumber);
}

void InitializeSci(SciHandle hSci) {
    ApplySciColours(hSci);
    SCI_SetKeywords(hSci, 0, KeywordList);
    SCI_SetMarginWidthN(hSci, 0, AppSettings.SciMargin);
    SCI_SetLexer(hSci, SCLEX_POWERBASIC);
    // Selecting a lexer gives it empty keyword sets, so the list goes again after it.
    SCI_SetKeywords(hSci, 0, KeywordList);
    // The editor holds UTF-8 whatever the file's encoding; documents convert at load and save.
    SCI_SetCodePage(hSci, SC_CP_UTF8);
    SetSciIndent(hSci);
    // The selection keeps one clear colour when the focus is in a dialog, as the Find dialog's
    // match does.
    SCI_SetSelBack(hSci, SelectionColour);
    SCI_Colourise(hSci, 0, -1);
}

void SetSciIndent(SciHandle hSci) {
    const int columns = std::max(AppSettings.IndentSize, 1);
    SCI_SetUseTabs(hSci, false);
    SCI_SetIndent(hSci, columns);
    SCI_SetTabWidth(hSci, columns);
}

void SetSciFont(SciHandle hSci) {
    const bool bold = (AppSettings.FontAttr & 1) != 0;
    SCI_StyleSetFont(hSci, SCI_STYLE_DEFAULT, AppSettings.FontName);
    SCI_StyleSetSize(hSci, SCI_STYLE_DEFAULT, AppSettings.FontSize);
    SCI_StyleSetBold(hSci, SCI_STYLE_DEFAULT, bold);
    // The lexer's styles took their copy of the default style when the editor was made, so the
    // font reaches the text only once every style is reset to the default; that also resets
    // their colours, which go again.
    SCI_StyleClearAll(hSci);
    ApplySciColours(hSci);
}
