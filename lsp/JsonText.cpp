#include "lsp/JsonText.h"

#include "bytes/Utf8.h"
#include "bytes/WordScan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

// The bytes that stand for themselves in a JSON string.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// text as a JSON string, escaped as the JSON library escapes it (a byte below 0x20 by its short
// form or as \u00xx, '"' and '\\' with a backslash, UTF-8 as it is); false, with out as it was,
// when text is not well-formed UTF-8.
bool AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::size_t mark = out.size();
    out += '"';
    std::size_t plain = 0; // the start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size();) {
        // Runs of plain ASCII are the common case: skip them first.
        i = JsonPlainRunEnd(text, i);
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                out.resize(mark);
                return false;
            }
            i += length;
            continue;
        }
        out.append(text.substr(plain, i - plain));
        out += '\\';
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '\b': out += 'b'; break;
        case '\t': out += 't'; break;
        case '\n': out += 'n'; break;
        case '\f': out += 'f'; break;
        case '\r': out += 'r'; break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        plain = ++i;
    }
    out.append(text.substr(plain));
    out += '"';
    return true;
}

} // namespace

// Eight bytes at a time while none of them ends the run: a byte over 0x7F, a control byte, a
// quote or a backslash.
std::size_t JsonPlainRunEnd(std::string_view text, std::size_t at) {
    using namespace word_scan;
    at = SkipUnmarked(text, at, [](std::uint64_t w) {
        return (w & kHigh) | MarkBelow(w, 0x20) | MarkByte(w, '"') | MarkByte(w, '\\');
    });
    while (at < text.size() && kPlain[static_cast<unsigned char>(text[at])]) ++at;
    return at;
}

void AppendJsonString(std::string& out, std::string_view text) {
    // Text that is not well-formed UTF-8 is left to the library, which replaces the bytes.
    if (!AppendEscaped(out, text))
        out += nlohmann::json(std::string(text))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::size_t JsonStringSize(std::string_view text) {
    // Counted as AppendEscaped writes it.
    std::size_t size = 2;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t plain = JsonPlainRunEnd(text, i);
        size += plain - i;
        i = plain;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                std::string replaced;
                AppendJsonString(replaced, text);
                return replaced.size();
            }
            size += length;
            i += length;
        } else {
            const bool short_ = c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' ||
                                c == '\f' || c == '\r';
            size += short_ ? 2 : 6;
            ++i;
        }
    }
    return size;
}

void AppendPosition(std::string& out, const Position& position) {
    // Written into a buffer of its own and appended once: a formatting answer holds millions.
    constexpr std::string_view kCharacter = "{\"character\":", kLine = ",\"line\":";
    constexpr std::ptrdiff_t kDigits = 20; // of the largest 64-bit number
    char buffer[kCharacter.size() + kLine.size() + 2 * kDigits + 1];
    char* at = std::copy(kCharacter.begin(), kCharacter.end(), buffer);
    at = std::to_chars(at, at + kDigits, position.character).ptr;
    at = std::copy(kLine.begin(), kLine.end(), at);
    at = std::to_chars(at, at + kDigits, position.line).ptr;
    *at++ = '}';
    out.append(buffer, static_cast<std::size_t>(at - buffer));
}

void AppendRange(std::string& out, const Position& start, const Position& end) {
    out += "{\"end\":";
    AppendPosition(out, end);
    out += ",\"start\":";
    AppendPosition(out, start);
    out += '}';
}
