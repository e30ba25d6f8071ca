#include "lsp/Position.h"

#include "bytes/Utf8.h"
#include "bytes/WordScan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// The bytes of the character at line[i] and its UTF-16 units: a byte that starts no well-formed
// sequence is one unit, as the replacement character a client shows for it.
struct Character {
    std::size_t bytes = 1;
    std::size_t units = 1;
};

Character CharacterAt(std::string_view line, std::size_t i) {
    const std::size_t length = Utf8Length(line, i);
    if (length == 0) return {};
    return {length, Utf16Units(length)};
}

// The first CR or LF at or after at, or the text's end: eight bytes at a time while none of
// them is one, as most bytes of a text are not.
std::size_t NextBreakByte(std::string_view text, std::size_t at) {
    using namespace word_scan;
    at = SkipUnmarked(text, at,
                      [](std::uint64_t w) { return MarkByte(w, '\n') | MarkByte(w, '\r'); });
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    return at;
}

} // namespace

LineIndex::LineIndex(std::string_view text) : text_(text) {
    // Taken at its size once, so that it is not copied as it grows.
    starts_.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 2);
    starts_.push_back(0);
    const std::size_t size = text.size();
    for (std::size_t at = NextBreakByte(text, 0); at < size; at = NextBreakByte(text, at)) {
        if (text[at] == '\r' && (at + 1 == size || text[at + 1] != '\n')) {
            loneCr_ = true;
        } else if (text[at] == '\r') {
            ++at; // the CR of a CR LF: the line starts after the LF
        }
        starts_.push_back(++at);
    }
}

void LineIndex::Update(std::string_view text, std::size_t begin, std::size_t removed,
                       std::size_t inserted) {
    // A start depends on the byte before it (a break) and its own (no LF after a CR): those
    // before begin and after the removed bytes' end stay where they are, or move with the bytes.
    const std::size_t end = begin + removed;
    const auto first =
        std::lower_bound(starts_.begin(), starts_.end(), std::max<std::size_t>(begin, 1));
    const auto kept = std::upper_bound(first, starts_.end(), end);
    std::vector<std::size_t> found;
    const std::size_t to = std::min(begin + inserted, text.size());
    for (std::size_t s = std::max<std::size_t>(begin, 1); s <= to; ++s) {
        const char before = text[s - 1];
        if (before == '\n') {
            found.push_back(s);
        } else if (before == '\r' && (s == text.size() || text[s] != '\n')) {
            loneCr_ = true;
            found.push_back(s);
        }
    }
    const std::ptrdiff_t moved =
        static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
    for (auto at = kept; at != starts_.end(); ++at)
        *at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*at) + moved);
    const auto at = starts_.erase(first, kept);
    starts_.insert(at, found.begin(), found.end());
    text_ = text;
}

std::size_t OffsetOfPosition(std::string_view text, const Position& position,
                             PositionEncoding encoding) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    for (std::size_t line = 0; line < position.line; ++line) {
        // The next line starts after the first LF, CR LF or lone CR.
        const void* lf = std::memchr(data + start, '\n', size - start);
        const std::size_t lfAt = lf ? std::size_t(static_cast<const char*>(lf) - data) : size;
        const void* cr = std::memchr(data + start, '\r', lfAt - start);
        if (cr) {
            const auto crAt = std::size_t(static_cast<const char*>(cr) - data);
            start = lf && crAt + 1 == lfAt ? lfAt + 1 : crAt + 1;
        } else if (lf) {
            start = lfAt + 1;
        } else {
            return size; // a line past the last
        }
    }
    // The line's bytes without its break.
    std::size_t end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    return start + BytesOfColumn(text.substr(start, end - start), position.character, encoding);
}

std::string_view LineIndex::Line(std::size_t line) const {
    if (line >= starts_.size()) return {};
    const std::size_t begin = starts_[line];
    std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
    if (end > begin && text_[end - 1] == '\n') --end;
    if (end > begin && text_[end - 1] == '\r') --end;
    return text_.substr(begin, end - begin);
}

std::size_t LineIndex::Offset(const Position& position, PositionEncoding encoding) const {
    if (position.line >= starts_.size()) return text_.size();
    return starts_[position.line] +
           BytesOfColumn(Line(position.line), position.character, encoding);
}

std::size_t LineIndex::LineOf(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

Position LineIndex::At(std::size_t offset, PositionEncoding encoding) const {
    offset = std::min(offset, text_.size());
    const std::size_t line = LineOf(offset);
    const std::string_view text = Line(line);
    return {line, ColumnOf(text, std::min(offset - starts_[line], text.size()), encoding)};
}

std::size_t ColumnOf(std::string_view line, std::size_t bytes, PositionEncoding encoding) {
    if (encoding == PositionEncoding::Utf8) return bytes;
    std::size_t units = 0;
    for (std::size_t i = 0; i < bytes && i < line.size();) {
        const Character c = CharacterAt(line, i);
        units += c.units;
        i += c.bytes;
    }
    return units;
}

std::size_t BytesOfColumn(std::string_view line, std::size_t column, PositionEncoding encoding) {
    if (encoding == PositionEncoding::Utf8) {
        // A column inside a character means the character's end, as it does in UTF-16.
        std::size_t i = std::min(column, line.size());
        while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
        return i;
    }
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < line.size() && units < column) {
        const Character c = CharacterAt(line, i);
        units += c.units;
        i += c.bytes;
    }
    return i;
}
