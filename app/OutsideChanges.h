// Another program's changes to the document's file: Save replaces a file changed or deleted on
// disk only when the user says so, and the window asks once about each change it comes back to.
#pragma once

#include "fileio/FileStamp.h"

class Document;

// When the window gets the focus back: a file another program changed since the document last
// loaded or saved it gives "NAME was changed by another program. Reload it?" (after the question
// about unsaved changes when the text is modified), a deleted one "NAME was deleted by another
// program."; each change is told once, whatever the answer.
void CheckOutsideChange(Document& doc);
