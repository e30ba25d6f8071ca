// The UTF-8 sequences of a text, as the Unicode standard defines them well-formed.
#pragma once

#include <cstddef>
#include <string_view>

// How long the sequence a lead byte starts is (0: none), and the range its second byte must lie
// in, which rules out overlong forms, surrogates and what lies past U+10FFFF.
struct Utf8Lead {
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;
};

constexpr Utf8Lead Utf8LeadOf(unsigned lead) {
    if (lead < 0x80) return {1};
    if (lead >= 0xC2 && lead <= 0xDF) return {2};
    if (lead == 0xE0) return {3, 0xA0};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3};
    if (lead == 0xF0) return {4, 0x90};
    if (lead >= 0xF1 && lead <= 0xF3) return {4};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0};
}

// The length of the well-formed UTF-8 sequence at text[at] (1 for an ASCII byte), or 0 when the
// bytes there start none: a stray continuation byte, a lead byte that no sequence has (C0, C1,
// F5-FF), a sequence cut short, an overlong form, a surrogate or a code point past U+10FFFF.
constexpr std::size_t Utf8Length(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const Utf8Lead lead = Utf8LeadOf(static_cast<unsigned char>(text[at]));
    if (lead.length <= 1) return lead.length;
    if (text.size() - at < lead.length) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < lead.low || second > lead.high) return 0;
    for (std::size_t i = 2; i < lead.length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return lead.length;
}

// The UTF-16 units of the character of a well-formed sequence of length bytes: a surrogate pair
// for the four-byte ones.
constexpr std::size_t Utf16Units(std::size_t length) {
    return length == 4 ? 2 : 1;
}
