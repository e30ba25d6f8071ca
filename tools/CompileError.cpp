/*
 * Finds the first error report in a compiler's log and words it for display. FirstCompileError
 * splits the log into lines, tries each against one pattern and, when a match carries no message,
 * looks for it in the line after; CompileErrorText makes one line of text from the result. The
 * split lines are views into the caller's log, while the strings in CompileError are copies that
 * outlive it.
 */
#include "tools/CompileError.h"

#include <QRegularExpression>
#include <QString>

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
    // A break at the very end adds no empty line, but a blank line in the middle stays as an empty
    // view, so entry i + 1 is the line that follows i in the log.
    while (!log.empty()) {
        const std::size_t end = log.find_first_of("\r\n");
        lines.push_back(log.substr(0, end));
        if (end == std::string_view::npos) break;
        // CR LF counts as one break: for "a\r\nb" end is 1 and three bytes go, leaving "b". A lone
        // CR or LF takes one byte.
        log.remove_prefix(end + (log.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return lines;
}

bool SameNameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded; other bytes, accented letters among them, must be equal.
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Both separators count, as the log may hold Windows paths. A path that ends in one gives an empty
// name.
std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Nine digits fit an int. The 0 for a longer run makes FirstCompileError pass over the line if it
// is the line number, and reads as no column if it is the column.
int Number(const QString& digits) {
    // The log's numbers are short; a longer run of digits is no line the editor has.
    return digits.size() > 9 ? 0 : digits.toInt();
}

// Back to the log's own bytes, trimmed.
std::string Latin1Bytes(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(Trimmed(std::string_view(bytes.constData(), bytes.size())));
}

} // namespace

std::optional<CompileError> FirstCompileError(std::string_view log, std::string_view sourceName) {
    // The log's bytes are read as Latin-1 so that no byte of an ANSI path is lost or refused.
    static const QRegularExpression place(
        QStringLiteral(
            R"(error\s+(\d+)\s+in\s+(.+?)\s*\(\s*(\d+)\s*(?::\s*(\d+)\s*)?\)\s*:?\s*(.*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lineText(QStringLiteral(R"(^\s*line\s+\d+\s*:\s*(.*))"),
                                             QRegularExpression::CaseInsensitiveOption);
    const std::vector<std::string_view> lines = Lines(log);
    const auto latin1 = [](std::string_view line) {
        return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = place.match(latin1(lines[i]));
        if (!m.hasMatch()) continue;
        CompileError error;
        error.number = m.captured(1).toStdString();
        error.file = Latin1Bytes(m.captured(2));
        error.inSource = SameNameWithoutCase(BaseName(error.file), sourceName);
        error.line = Number(m.captured(3));
        error.column = m.hasCaptured(4) ? Number(m.captured(4)) : 0;
        error.text = Latin1Bytes(m.captured(5));
        if (error.text.empty() && i + 1 < lines.size()) {
            const QRegularExpressionMatch n = lineText.match(latin1(lines[i + 1]));
            if (n.hasMatch()) error.text = Latin1Bytes(n.captured(1));
        }
        // Without a usable line number there is no place to report, so the search goes on with the
        // next line.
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
