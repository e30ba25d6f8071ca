// What the window shows around the editor: the caret's place in the status bar, the fold margin
// and the procedure list kept current from the engine's outline, and the editor's context menu.
#pragma once

#include <string>

class MainWindow;
struct CaretPlace;

// "Ln 12, Col 5", with "   Sel 3" while characters are selected.
std::string CaretText(const CaretPlace& place);

// Sets all of it up once the editor exists.
void SetUpEditorView(MainWindow& w);

// Shows the procedure list with the focus in its filter box (the setting ProcedureList keeps it
// shown); asked for while the focus is in the list, hides it again.
void OpenProcedureList(MainWindow& w);
