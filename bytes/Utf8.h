// The UTF-8 sequences of a text, as the Unicode standard defines them well-formed.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence at text[at] (1 for an ASCII byte), or 0 when the
// bytes there start none: a stray continuation byte, a lead byte that no sequence has (C0, C1,
// F5-FF), a sequence cut short, an overlong form, a surrogate or a code point past U+10FFFF.
constexpr std::size_t Utf8Length(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    // The second byte's range rules out overlong forms, surrogates and what lies past U+10FFFF.
    auto tail = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (at >= text.size()) return 0;
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
    if (lead == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
    if (lead == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    if (lead >= 0xE1 && lead <= 0xEF) return tail(1) && tail(2) ? 3 : 0;
    if (lead == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
    if (lead == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    return 0;
}

// The UTF-16 units of the character of a well-formed sequence of length bytes: a surrogate pair
// for the four-byte ones.
constexpr std::size_t Utf16Units(std::size_t length) {
    return length == 4 ? 2 : 1;
}
