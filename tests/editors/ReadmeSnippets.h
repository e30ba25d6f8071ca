// The README and the help page show each editor's set-up; the tests run the file it came from.
#pragma once

#include <filesystem>
#include <string>

// The file's lines indented by four spaces, as the README shows a block of code.
std::string AsReadmeBlock(const std::filesystem::path& file);

// The file as the help page's <pre> shows it: & < > escaped, no final line break.
std::string AsHelpPageBlock(const std::filesystem::path& file);

// The README and the help page (files/help.html) of the source tree.
std::string Readme();
std::string HelpPage();

// zorvane-format's folder first on PATH, as an installed one is found, for a shell command.
std::string WithServerOnPath(const std::string& command);
