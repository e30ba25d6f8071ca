/*
 * Turns a set-up file into the text the README or the help page should contain and reads those two
 * pages, so that a test can search one for the other.
 */
#include "editors/ReadmeSnippets.h"

#include "cli/RunTool.h"

#include <sstream>

std::string AsReadmeBlock(const std::filesystem::path& file) {
    std::istringstream lines(ReadBytes(file));
    std::string block;
    for (std::string line; std::getline(lines, line);) {
        // An empty line gets no indent, and a last line without a line break gains one.
        block += line.empty() ? "\n" : "    " + line + "\n";
    }
    return block;
}

std::string AsHelpPageBlock(const std::filesystem::path& file) {
    std::string text = ReadBytes(file);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string block;
    for (const char c : text) {
        // Going character by character keeps the & of an inserted &lt; from being escaped again.
        if (c == '&')
            block += "&amp;";
        else if (c == '<')
            block += "&lt;";
        else if (c == '>')
            block += "&gt;";
        else
            block += c;
    }
    return "<pre>" + block + "</pre>";
}

std::string HelpPage() {
    return ReadBytes(std::filesystem::path(ZORVANE_SOURCE_DIR) / "files/help.html");
}

std::string Readme() {
    return ReadBytes(std::filesystem::path(ZORVANE_SOURCE_DIR) / "README.md");
}

std::string WithServerOnPath(const std::string& command) {
    const std::string folder = std::filesystem::path(ZORVANE_FORMAT_EXE).parent_path().string();
    // The assignment holds for this one command only.
    return "PATH='" + folder + "':\"$PATH\" " + command;
}
