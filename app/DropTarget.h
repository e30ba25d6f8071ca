// Files dragged onto the window, the editor included, go to the documents' drop handler; text
// dragged within or into the editor stays the editor's own.
#pragma once

class MainWindow;

void AcceptFileDrops(MainWindow& w);
