// The font and colour dialogs of the editor's appearance.
#pragma once

#include <QString>

#include "editor/SciOps.h"

class QWidget;

// The font dialog, owned by owner and placed 100 pixels right of and below its window's top-left
// corner, starting from AppSettings.FontName, FontSize and FontAttr. On OK it stores the face,
// the size in whole points (halves to the even neighbour) and the style bits (1 bold, 2 italic,
// 4 underline, 8 strike-out), then applies them with SetSciFont. Cancel changes nothing.
void SelectMainFont(QWidget* owner, SciHandle hSci);

// The colour dialog, owned by owner and placed as the font dialog, with the lower 24 bits of
// colour (0x00BBGGRR) selected and AppSettings.CustomColorC as its sixteen custom colours, which
// it keeps whether it is confirmed or cancelled. Returns the chosen colour (0x00BBGGRR), or colour
// unchanged when cancelled. The title names what the colour is for: "Select Color: " and what.
int SelectColor(QWidget* owner, int colour, const QString& what = {});
