#include "format/Comments.h"

#include <algorithm>

#include "format/Lines.h"
#include "format/TestText.h"

namespace {

// The word REM at pos, in any letter case, followed by a blank, a TAB or the end of the line.
bool IsRemWord(std::string_view line, std::size_t pos) {
    if (line.size() - pos < 3) return false;
    if (LowerAscii(line[pos]) != 'r' || LowerAscii(line[pos + 1]) != 'e' ||
        LowerAscii(line[pos + 2]) != 'm')
        return false;
    return pos + 3 == line.size() || IsBlankByte(line[pos + 3]);
}

// The comment text after the apostrophe without its outer blanks.
std::string_view CommentText(std::string_view comment) {
    while (!comment.empty() && IsBlankByte(comment.front())) comment.remove_prefix(1);
    while (!comment.empty() && IsBlankByte(comment.back())) comment.remove_suffix(1);
    return comment;
}

void AppendPad(std::string& out, int pad, std::string_view text) {
    if (!text.empty()) out.append(static_cast<std::size_t>(std::max(pad, 0)), ' ');
}

} // namespace

void AppendTabsAsSpaces(std::string& out, std::string_view bytes) {
    const std::size_t start = out.size();
    out.append(bytes);
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\t', ' ');
}

void AppendCodeTabsAsSpaces(std::string& out, std::string_view bytes, bool& inString) {
    for (const char c : bytes) {
        if (c == '"') inString = !inString;
        out.push_back(c == '\t' && !inString ? ' ' : c);
    }
}

std::size_t FindRemComment(std::string_view line) {
    bool inString = false;
    bool statementStart = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            inString = c != '"';
            continue;
        }
        if (c == '\'') return std::string_view::npos;
        if (statementStart && IsRemWord(line, i)) return i;
        inString = c == '"';
        statementStart = c == ':' || (statementStart && IsBlankByte(c));
    }
    return std::string_view::npos;
}

std::string StandardizeComment(std::string_view line, int pad) {
    const std::size_t apostrophe = FindCommentStart(line);
    if (apostrophe == std::string_view::npos || FindRemComment(line) != std::string_view::npos)
        return std::string(line);
    const std::string_view text = CommentText(line.substr(apostrophe + 1));
    std::string out(line.substr(0, apostrophe + 1));
    AppendPad(out, pad, text);
    out.append(text);
    return out;
}

OutputLineParts SplitOutputLine(std::string_view line, std::size_t commentStart, bool tabInCode,
                                const int* pad) {
    OutputLineParts parts;
    parts.tabInCode = tabInCode;
    parts.hasComment = commentStart != std::string_view::npos;
    parts.code = parts.hasComment ? line.substr(0, commentStart) : line;
    if (!parts.hasComment) return parts;
    parts.comment = line.substr(commentStart + 1);
    // An apostrophe inside a REM comment is comment text: the line goes out as written.
    if (pad && FindRemComment(line) == std::string_view::npos) {
        parts.comment = CommentText(parts.comment);
        if (!parts.comment.empty()) parts.pad = static_cast<std::size_t>(std::max(*pad, 0));
    }
    return parts;
}

void AppendOutputLine(std::string& out, std::string_view line, std::size_t commentStart,
                      bool tabInCode, const int* pad) {
    const OutputLineParts parts = SplitOutputLine(line, commentStart, tabInCode, pad);
    if (!parts.tabInCode) {
        out.append(parts.code);
    } else {
        bool inString = false;
        AppendCodeTabsAsSpaces(out, parts.code, inString);
    }
    if (!parts.hasComment) return;
    out.push_back('\'');
    out.append(parts.pad, ' ');
    AppendTabsAsSpaces(out, parts.comment);
}
