// The fold margin and the fold commands.
#pragma once

#include "editor/SciOps.h"

#include <vector>

// The margin that shows and toggles the folds (margin 2, boxes and lines); a click on a box
// toggles its fold.
void SetupFoldMargin(SciHandle hSci);
inline constexpr int kFoldMargin = 2;

// Sets the fold level of every line from levels (one per line, as FoldLevels gives them); lines
// past its end get the base level. Folds whose header is still a header stay folded.
void SCI_ApplyFoldLevels(SciHandle hSci, const std::vector<int>& levels);

// Folds or unfolds the block the caret stands in: the one whose header is the caret's line, else
// the innermost around it.
void SCI_ToggleFoldAtCaret(SciHandle hSci);
// Every fold closed (fold) or open.
void SCI_FoldAll(SciHandle hSci, bool fold);
// Whether line (from 0) is in view: no fold above it hides it.
bool SCI_LineVisible(SciHandle hSci, sptr_t line);
// Whether the fold whose header is line is open.
bool SCI_FoldExpanded(SciHandle hSci, sptr_t line);
int SCI_FoldLevel(SciHandle hSci, sptr_t line);
// Opens the folds that hide line.
void SCI_ShowLine(SciHandle hSci, sptr_t line);
