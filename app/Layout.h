// The layout rule of the main window's client area.
#pragma once

class MainWindow;

// Sizes the editor from the client size W x H: width W - 10, height H - TBH - 25 (never below
// zero). Its position stays at (5, TBH), set when it is created and by the caption toggle.
void ResizeWindow(MainWindow& w);

// Docks the toolbar at the top of the client area, full width, no taller than TBH.
void PlaceToolbar(MainWindow& w);
