/*
 * Each command here just appends its own name to one log, which they all share.
 */
#include "app/LaterCommands.h"

std::vector<std::string>& LaterCommandLog() {
    // Built on the first call and returned by reference, so a caller can also clear it.
    static std::vector<std::string> log;
    return log;
}

namespace {
void Note(const char* name) {
    LaterCommandLog().emplace_back(name);
}
} // namespace

void CreateSubFolder() {
    Note("CreateSubFolder");
}

void OpenInIDE(MainWindow&) {
    Note("OpenInIDE");
}
void CompileAndExecute(MainWindow&) {
    Note("CompileAndExecute");
}
void SelectIDE(MainWindow&) {
    Note("SelectIDE");
}
void SelectCompiler(MainWindow&) {
    Note("SelectCompiler");
}
void SelectPBFolder(MainWindow&) {
    Note("SelectPBFolder");
}
void SelectVelmontFolder(MainWindow&) {
    Note("SelectVelmontFolder");
}
