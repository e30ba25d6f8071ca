// The current document: AppSettings.FileName loaded into the editor as raw bytes.
#pragma once

class MainWindow;

// Replaces the editor text with the bytes of AppSettings.FileName (empty when the file cannot be
// read), forgets the undo history and sets the window title.
void LoadFile(MainWindow& w);
