// Creation of the editor widget, the keyword list, colours, lexer and font.
#pragma once

#include "editor/SciOps.h"

#include <Qsci/qsciscintillabase.h> // the widget type behind SciHandle, for layout and focus
#include <string>

class QWidget;

// The PowerBASIC lexer and the styles the program colours.
inline constexpr int SCLEX_POWERBASIC = 51;
inline constexpr int SCE_B_COMMENT = 1;
inline constexpr int SCE_B_NUMBER = 2;
inline constexpr int SCE_B_KEYWORD = 3;
inline constexpr int SCE_B_STRING = 4;
inline constexpr int SCE_B_OPERATOR = 6;
inline constexpr int SCI_STYLE_DEFAULT = 32;

// Creates the editor as a child of parent (object name "Editor", x 5, y AppSettings.TBH,
// 180 x 350 until the window lays it out). The parent owns it.
SciHandle CreateSciControl(QWidget* parent);

// The keywords for keyword set 0: separated by spaces, lower case. Empty until LoadKeywords.
extern std::string KeywordList;

// Reads the keyword file into KeywordList: a missing file is created empty when possible, every
// CR LF becomes one space, letters are lower-cased. An unreadable file leaves the list empty.
void LoadKeywords(const std::string& path = "files/keywords.txt");

// Colours from AppSettings, keyword list, margin 0 width, PowerBASIC lexer, code page 0, and a
// first colouring of the whole text.
void InitializeSci(SciHandle hSci);

// Indentation by AppSettings.IndentSize blanks, never a TAB, for Tab, Shift+Tab, Indent and
// Outdent; a TAB in the text is as wide. A size below 1 indents by one blank.
void SetSciIndent(SciHandle hSci);

// The five colour settings sent as the foreground of their styles.
void ApplySciColours(SciHandle hSci);

// Applies AppSettings.FontName, FontSize and bold (FontAttr bit 0) to every style of the editor,
// then sends the five colours again.
void SetSciFont(SciHandle hSci);
