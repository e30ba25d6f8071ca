#include "format/Comments.h"

#include <algorithm>

#include "format/Lines.h"
#include "format/TestText.h"

std::string StandardizeComment(std::string_view line, int pad) {
    const std::size_t apostrophe = FindCommentStart(line);
    if (apostrophe == std::string_view::npos) return std::string(line);
    std::string_view comment = line.substr(apostrophe + 1);
    while (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
    while (!comment.empty() && comment.back() == ' ') comment.remove_suffix(1);
    std::string out(line.substr(0, apostrophe + 1));
    out.append(static_cast<std::size_t>(std::max(pad, 0)), ' ');
    out.append(comment);
    return out;
}

namespace {

void AppendTabsAsSpaces(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\t', ' ');
}

} // namespace

void AppendOutputLine(std::string& out, std::string_view line, std::size_t commentStart,
                      bool tabInCode, const int* pad) {
    const bool hasComment = commentStart != std::string_view::npos;
    const std::string_view code = hasComment ? line.substr(0, commentStart) : line;
    if (!tabInCode) {
        out.append(code);
    } else {
        bool inString = false;
        for (const char c : code) {
            if (c == '"') inString = !inString;
            out.push_back(c == '\t' && !inString ? ' ' : c);
        }
    }
    if (!hasComment) return;
    std::string_view comment = line.substr(commentStart + 1);
    out.push_back('\'');
    if (pad) {
        while (!comment.empty() && IsBlankByte(comment.front())) comment.remove_prefix(1);
        while (!comment.empty() && IsBlankByte(comment.back())) comment.remove_suffix(1);
        out.append(static_cast<std::size_t>(std::max(*pad, 0)), ' ');
    }
    AppendTabsAsSpaces(out, comment);
}
