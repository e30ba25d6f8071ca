#include "lsp/Framing.h"

#include <charconv>

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where name (lower case) starts in text, any letter case, or npos.
std::size_t FindNoCase(std::string_view text, std::string_view name) {
    for (std::size_t at = 0; at + name.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < name.size() && Lower(text[at + i]) == name[i]) ++i;
        if (i == name.size()) return at;
    }
    return std::string_view::npos;
}

// The Content-Length of a header block (its lines without the blank one), if it has one.
std::optional<std::size_t> ContentLength(std::string_view header) {
    constexpr std::string_view kName = "content-length:";
    while (!header.empty()) {
        const auto eol = header.find("\r\n");
        std::string_view line = header.substr(0, eol);
        header = eol == std::string_view::npos ? std::string_view{} : header.substr(eol + 2);
        // Bytes left over from a message whose length was wrong may stand before the name.
        const auto at = FindNoCase(line, kName);
        if (at == std::string_view::npos) continue;
        line.remove_prefix(at + kName.size());
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        std::size_t value = 0;
        auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (ec != std::errc() || end != line.data() + line.size() || line.empty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FrameReader::Next(std::string& problem) {
    problem.clear();
    for (;;) {
        const std::string_view rest = std::string_view(buffer_).substr(start_);
        const auto headerEnd = rest.find("\r\n\r\n");
        if (headerEnd == std::string_view::npos) break;
        const auto length = ContentLength(rest.substr(0, headerEnd));
        if (!length) {
            start_ += headerEnd + 4;
            problem = "a message header without a valid Content-Length was skipped";
            return std::nullopt;
        }
        if (rest.size() - headerEnd - 4 < *length) break;
        std::string body(rest.substr(headerEnd + 4, *length));
        start_ += headerEnd + 4 + *length;
        return body;
    }
    // Keep only what is still to be read.
    if (start_ > 0 && start_ * 2 >= buffer_.size()) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    return std::nullopt;
}

std::string Frame(std::string_view body) {
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out.append(body);
    return out;
}
