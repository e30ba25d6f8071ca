#include "format/Comments.h"

#include <algorithm>
#include <cstring>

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

// The comment text after the apostrophe as it goes out with a pad, and the spaces to put in front
// of it. The pad is a minimum: text led by fewer spaces gets spaces up to it; text led by as many
// or more, or by a TAB, keeps its blanks, so commented-out code and tables aligned in comments
// keep their columns. A comment with no text gets no pad. Trailing blanks go in any case.
std::string_view PaddedComment(std::string_view comment, int pad, std::size_t& spaces) {
    while (!comment.empty() && IsBlankByte(comment.back())) comment.remove_suffix(1);
    spaces = 0;
    if (comment.empty()) return comment;
    const std::size_t lead = std::min(comment.find_first_not_of(' '), comment.size());
    const auto wanted = static_cast<std::size_t>(std::max(pad, 0));
    if (comment[lead] == '\t' || lead >= wanted) return comment;
    spaces = wanted;
    return comment.substr(lead);
}

} // namespace

char* CopyCodeTabsAsSpaces(char* w, std::string_view bytes, bool& inString) {
    for (const char c : bytes) {
        if (c == '"') inString = !inString;
        *w++ = c == '\t' && !inString ? ' ' : c;
    }
    return w;
}

void AppendCodeTabsAsSpaces(std::string& out, std::string_view bytes, bool& inString) {
    const std::size_t at = out.size();
    out.resize(at + bytes.size());
    CopyCodeTabsAsSpaces(out.data() + at, bytes, inString);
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
    std::size_t spaces = 0;
    const std::string_view text = PaddedComment(line.substr(apostrophe + 1), pad, spaces);
    std::string out(line.substr(0, apostrophe + 1));
    out.append(spaces, ' ');
    out.append(text);
    return out;
}

OutputLineParts SplitOutputLine(std::string_view line, std::size_t commentStart, bool tabInCode,
                                const int* pad) {
    OutputLineParts parts;
    parts.hasComment = commentStart != std::string_view::npos;
    parts.code = parts.hasComment ? line.substr(0, commentStart) : line;
    // A REM comment is comment text: its TABs stay, as an apostrophe comment's do.
    const std::size_t rem =
        tabInCode || parts.hasComment ? FindRemComment(line) : std::string_view::npos;
    if (rem != std::string_view::npos) {
        parts.rem = parts.code.substr(rem);
        parts.code = parts.code.substr(0, rem);
    }
    parts.tabInCode = tabInCode && parts.code.find('\t') != std::string_view::npos;
    if (!parts.hasComment) return parts;
    parts.comment = line.substr(commentStart + 1);
    // An apostrophe inside a REM comment is comment text: the line goes out as written.
    if (pad && rem == std::string_view::npos)
        parts.comment = PaddedComment(parts.comment, *pad, parts.pad);
    return parts;
}

char* WriteOutputLine(char* w, std::string_view line, std::size_t commentStart, bool tabInCode,
                      const int* pad) {
    const OutputLineParts parts = SplitOutputLine(line, commentStart, tabInCode, pad);
    if (!parts.tabInCode) {
        w = CopyBytes(w, parts.code);
    } else {
        bool inString = false;
        w = CopyCodeTabsAsSpaces(w, parts.code, inString);
    }
    w = CopyBytes(w, parts.rem);
    if (!parts.hasComment) return w;
    *w++ = '\'';
    std::memset(w, ' ', parts.pad);
    return CopyBytes(w + parts.pad, parts.comment);
}
