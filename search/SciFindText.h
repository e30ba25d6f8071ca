// One search of the editor for the search term, and the run's search options.
#pragma once

#include "editor/SciOps.h"

// The "Case Sensitive" box: 1 checked. Not a setting: it starts at 0 with every run.
extern int FindMatchCase;
// Direction of the last search: 1 forward (Find Next), 0 backward (Find Prev). Starts at 0.
extern int FindForward;

enum class FindResult { NotFound, Found, Wrapped };

// Searches for AppSettings.SearchTermD: forward from the caret to the end, or backward from the
// anchor to the start; with AppSettings.FindWrap, on from the other end when that finds nothing
// (Wrapped). AppSettings.FindWholeWord and FindRegExp are the editor's own whole-word and
// regular-expression searches. A match becomes the selection, anchor at its start and caret at
// its end, so the next search in either direction steps past it, and its line is brought into
// the middle of the view when it was out of sight. No match beeps once and keeps the selection.
FindResult SciFindNext(SciHandle hSci);
// SciFindNext: whether a match was selected.
bool SciFindText(SciHandle hSci);

// Replace All: every match of AppSettings.SearchTermD, as SciFindText finds them one after the
// other, replaced by the replacement term, in one undo step. In a selection that spans more than
// one line only its matches change, and the selection then covers the changed text; otherwise
// the whole document, with the caret after the last replacement. Returns how many were replaced;
// an empty term replaces nothing.
int SciReplaceAll(SciHandle hSci);

// Whether the selection is a match of AppSettings.SearchTermD as SciFindText finds one: not
// empty, and the term itself, compared as the search compares (unless FindMatchCase, letters in
// either case).
bool SelectionIsMatch(SciHandle hSci);

// A setting's text of the editor's bytes, cut to what a text setting holds. Both are UTF-8, so
// every character goes through, and a setting's text goes to the editor as it is.
std::string TermFromEditor(const std::string& bytes);
