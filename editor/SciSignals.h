// What the editor tells the program of its own accord.
#pragma once

#include "editor/SciOps.h"

#include <functional>

class QObject;

// Calls changed whenever the text reaches or leaves its save point (SCN_SAVEPOINTREACHED,
// SCN_SAVEPOINTLEFT), for as long as receiver lives.
void WhenSavePointChanges(SciHandle hSci, QObject* receiver, std::function<void()> changed);

// Calls changed after each change of the text that the editor made without its change events (a
// load, a Format, Quote and UnQuote: SciQuietEdit and its kin), for as long as receiver lives.
void WhenTextChangesQuietly(SciHandle hSci, QObject* receiver, std::function<void()> changed);
// Told by those changes when they are done.
void TellQuietChange(SciHandle hSci);
