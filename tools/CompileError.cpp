#include "tools/CompileError.h"

#include <regex>
#include <vector>

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Lines(std::string_view log) {
    std::vector<std::string_view> lines;
    while (!log.empty()) {
        const std::size_t end = log.find_first_of("\r\n");
        lines.push_back(log.substr(0, end));
        if (end == std::string_view::npos) break;
        log.remove_prefix(end + (log.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return lines;
}

bool SameNameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int Number(const std::string& digits) {
    // The log's numbers are short; a longer run of digits is no line the editor has.
    return digits.size() > 9 ? 0 : std::stoi(digits);
}

} // namespace

std::optional<CompileError> FirstCompileError(std::string_view log, std::string_view sourceName) {
    static const std::regex place(
        R"(error\s+(\d+)\s+in\s+(.+?)\s*\(\s*(\d+)\s*(?::\s*(\d+)\s*)?\)\s*:?\s*(.*))",
        std::regex::icase | std::regex::ECMAScript | std::regex::optimize);
    static const std::regex lineText(R"(^\s*line\s+\d+\s*:\s*(.*))", std::regex::icase);
    const std::vector<std::string_view> lines = Lines(log);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line(lines[i]);
        std::smatch m;
        if (!std::regex_search(line, m, place)) continue;
        CompileError error;
        error.number = m[1].str();
        error.file = std::string(Trimmed(m[2].str()));
        error.inSource = SameNameWithoutCase(BaseName(error.file), sourceName);
        error.line = Number(m[3].str());
        error.column = m[4].matched ? Number(m[4].str()) : 0;
        error.text = std::string(Trimmed(m[5].str()));
        if (error.text.empty() && i + 1 < lines.size()) {
            const std::string next(lines[i + 1]);
            std::smatch n;
            if (std::regex_search(next, n, lineText)) error.text = std::string(Trimmed(n[1].str()));
        }
        if (error.line > 0) return error;
    }
    return std::nullopt;
}

std::string CompileErrorText(const CompileError& error) {
    std::string text = "Error " + error.number + " in ";
    if (!error.inSource) text += std::string(BaseName(error.file)) + " ";
    text += "line " + std::to_string(error.line);
    if (!error.text.empty()) text += ": " + error.text;
    return text;
}
