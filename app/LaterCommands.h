// Commands whose work arrives with later features: the PowerBASIC tools. Each is dispatched
// already and does nothing yet beyond noting its call in LaterCommandLog.
#pragma once

#include <string>
#include <vector>

class MainWindow;

// Names of the handlers above that ran, oldest first.
std::vector<std::string>& LaterCommandLog();

// Start-up: the work folder beside the program, for the tools.
void CreateSubFolder();

// The PowerBASIC tools and their paths.
void OpenInIDE(MainWindow& w);
void CompileAndExecute(MainWindow& w);
void SelectIDE(MainWindow& w);
void SelectCompiler(MainWindow& w);
void SelectPBFolder(MainWindow& w);
void SelectVelmontFolder(MainWindow& w);
