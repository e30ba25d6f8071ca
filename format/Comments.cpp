#include "format/Comments.h"

#include <algorithm>

#include "format/TestText.h"

void AppendStandardizedComment(std::string& out, std::string_view line, int pad) {
    const std::size_t apostrophe = FindCommentStart(line);
    if (apostrophe == std::string_view::npos) {
        out.append(line);
        return;
    }
    std::string_view comment = line.substr(apostrophe + 1);
    while (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
    while (!comment.empty() && comment.back() == ' ') comment.remove_suffix(1);
    out.append(line.substr(0, apostrophe + 1));
    out.append(static_cast<std::size_t>(std::max(pad, 0)), ' ');
    out.append(comment);
}

std::string StandardizeComment(std::string_view line, int pad) {
    std::string out;
    AppendStandardizedComment(out, line, pad);
    return out;
}

void AppendWithoutTabs(std::string& out, std::string_view line) {
    if (line.find('\t') == std::string_view::npos) {
        out.append(line);
        return;
    }
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            inString = !inString;
        } else if (c == '\'' && !inString) {
            // The rest is comment text: no string literal there.
            const std::size_t start = out.size();
            out.append(line.substr(i));
            std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\t', ' ');
            return;
        } else if (c == '\t' && !inString) {
            out.push_back(' ');
            continue;
        }
        out.push_back(c);
    }
}
