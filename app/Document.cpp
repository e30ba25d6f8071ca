#include "app/Document.h"

#include "app/MainWindow.h"
#include "editor/SciOps.h"
#include "settings/Settings.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

void LoadFile(MainWindow& w) {
    SCI_SetText(w.hSci, ReadBytes(AppSettings.FileName));
    SCI_EmptyUndoBuffer(w.hSci);
    w.setWindowTitle(WindowTitle(AppSettings.FileName));
}
