// Eight bytes at a time: the search for the first byte of a kind in long runs of bytes that are
// not. A test marks the high bit of each byte of a word it finds; the lowest mark is exact, as a
// borrow only runs up from a byte found, so the first byte marked is the first one found.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace word_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHigh = 0x8080808080808080u;

constexpr std::uint64_t MarkZero(std::uint64_t word) {
    return (word - kOnes) & ~word & kHigh;
}
// The bytes equal to c.
constexpr std::uint64_t MarkByte(std::uint64_t word, unsigned char c) {
    return MarkZero(word ^ (kOnes * c));
}
// The bytes below n (n at most 0x80).
constexpr std::uint64_t MarkBelow(std::uint64_t word, unsigned char n) {
    return (word - kOnes * n) & ~word & kHigh;
}

// Steps on from at, a word at a time, while marks(word) finds nothing; returns the first byte
// marked, or where fewer than eight bytes are left (or, on a big-endian machine, the start of
// the word marked), from which a byte loop goes on.
template <class Marks>
std::size_t SkipUnmarked(std::string_view text, std::size_t at, Marks marks) {
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        const std::uint64_t found = marks(word);
        if (found == 0) continue;
        // The first byte of the word is its lowest on a little-endian machine.
        if constexpr (std::endian::native == std::endian::little)
            return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        break;
    }
    return at;
}

} // namespace word_scan
