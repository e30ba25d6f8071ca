// Debian's SimpleIni.h holds the member definitions behind SI_IMPLEMENTATION; they are compiled
// here, once, for the one class the program uses.
#define SI_IMPLEMENTATION
#include "settings/IniDocument.h"

#include <algorithm>
#include <cstring>
#include <iterator>

template class CSimpleIniTempl<char, IniNoCase, SI_ConvertA<char>>;

// Every look-up of a key runs this over its bytes; a fuzzer's tracing of each of those byte
// compares cost more than all the rest of a settings round trip, and tells it nothing the
// dictionary of key names does not.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool IniNoCase::operator()(const char* left, const char* right) const {
    auto lower = [](char c) { return c < 'A' || c > 'Z' ? c : static_cast<char>(c - 'A' + 'a'); };
    for (;; ++left, ++right) {
        const char a = *left, b = *right;
        if (a == b) {
            if (a == '\0') return false;
            continue;
        }
        if (a == '\0' || b == '\0') return b != '\0';
        const char la = lower(a), lb = lower(b);
        if (la != lb) return la < lb;
    }
}

namespace {

constexpr const char* kSection = "All";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlankOrComment(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// The position after which the text holds only comment and blank lines.
size_t TailStart(std::string_view text) {
    size_t tail = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t newline = text.find('\n', pos);
        const size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        if (!IsBlankOrComment(text.substr(pos, end - pos))) tail = end;
        pos = end;
    }
    return tail;
}

} // namespace

IniDocument::IniDocument() {
    ini_.SetUnicode(true);
    // Duplicate keys are kept, and the first one is the one read.
    ini_.SetMultiKey(true);
    // "Left= 200": the value's leading blank is part of the number text.
    ini_.SetSpaces(false);
}

void IniDocument::Parse(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const size_t tail = TailStart(text);
    // The rest of the file is written with LF line ends; the tail follows suit.
    tail_.clear();
    for (size_t i = tail; i < text.size();) {
        const size_t cr = std::min(text.find("\r\n", i), text.size());
        tail_.append(text, i, cr - i);
        i = cr + 1;
    }
    ini_.Reset();
    ini_.LoadData(text.data(), tail);
    all_ = ini_.GetSection(kSection);
    size_ = tail;
}

const char* IniDocument::Get(const char* key) const {
    if (!all_) return nullptr;
    // The first of the key's values, as GetValue gives it.
    const auto found = all_->find(IniFile::Entry(key));
    return found == all_->end() ? nullptr : found->second;
}

void IniDocument::GetSorted(const char* const* keys, const char** values, size_t count) const {
    // One walk of the section along the keys, unless it holds so many more keys than asked
    // for that looking each one up costs less.
    if (!all_ || all_->size() > 8 * count) {
        for (size_t i = 0; i < count; ++i) values[i] = Get(keys[i]);
        return;
    }
    const IniNoCase less;
    auto entry = all_->begin();
    for (size_t i = 0; i < count; ++i) {
        while (entry != all_->end() && less(entry->first.pItem, keys[i])) ++entry;
        // The first of the key's values, as Get gives it.
        const bool found = entry != all_->end() && !less(keys[i], entry->first.pItem);
        values[i] = found ? entry->second : nullptr;
    }
}

void IniDocument::Set(const char* key, std::string_view value) {
    // SimpleIni takes the value NUL-terminated, and copies it.
    value_.assign(value);
    size_ += std::strlen(key) + value.size() + 2;
    // Keep the spelling the file already uses for the key, as the system's INI writer does: that
    // of its first line, found in the section's index (keys compare without letter case) rather
    // than by listing every key of a section that may hold millions.
    if (all_) {
        const auto first = all_->lower_bound(IniFile::Entry(key));
        const IniNoCase less;
        if (first != all_->end() && !less(key, first->first.pItem)) {
            const auto next = std::next(first);
            if (next == all_->end() || less(key, next->first.pItem)) {
                // One line holds the key. Without multiple keys SimpleIni gives that line the new
                // value where it stands, spelling, place and comment kept: what replacing every
                // line of the key makes of one line, without taking the entry out and copying
                // its key and comment back in.
                ini_.SetMultiKey(false);
                ini_.SetValue(kSection, first->first.pItem, value_.c_str(), nullptr, true);
                ini_.SetMultiKey(true);
                return;
            }
            // The replace deletes the lines' keys, the spelling passed in among them.
            const std::string spelling = first->first.pItem;
            ini_.SetValue(kSection, spelling.c_str(), value_.c_str(), nullptr, true);
            return;
        }
    }
    ini_.SetValue(kSection, key, value_.c_str(), nullptr, true);
    if (!all_) all_ = ini_.GetSection(kSection);
}

std::string IniDocument::Text() const {
    std::string out;
    // The save writes every line, section head and comment once, with LF line ends: about as
    // much as was parsed and set.
    out.reserve(size_ + tail_.size() + 16);
    ini_.Save(out, false);
    // A load takes the bytes of a byte-order mark at the very start of a file for its signature
    // and drops them. When they begin a key (one that stood after a blank line), a blank line
    // stays in front, so that the next load reads that key again.
    if (out.starts_with(kByteOrderMark)) out = "\n" + out;
    if (!tail_.empty()) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += tail_;
    }
    return out;
}

NewIniText::NewIniText() : text_(std::string("[") + kSection + "]\n") {}

void NewIniText::Add(const char* key, std::string_view value) {
    text_.append(key).append("=").append(value.substr(0, value.find('\0'))).append("\n");
}
