// The README shows each editor's set-up as an indented block; the tests run the file it came from.
#pragma once

#include <filesystem>
#include <string>

// The file's lines indented by four spaces, as the README shows a block of code.
std::string AsReadmeBlock(const std::filesystem::path& file);

// The README of the source tree.
std::string Readme();

// zorvane-format's folder first on PATH, as an installed one is found, for a shell command.
std::string WithServerOnPath(const std::string& command);
