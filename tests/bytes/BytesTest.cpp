// The one rule for UTF-8 sequences and ASCII letter case that the file layer, the settings, the
// server's positions and its JSON all use.
#include "bytes/Ascii.h"
#include "bytes/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// A length of 0 is the answer when text[0] does not open a well-formed sequence. Rows sit on both
// sides of a limit: after E0 a second byte of A0 is taken and 9F is not, since E0 9F BF would
// spell U+07FF, which fits in two bytes.
TEST(Utf8Length, WellFormedSequencesAndEveryWayToMissOne) {
    const struct Case {
        const char* name;
        // A std::string, with the s suffix in the NUL row, because a plain "\0" would convert to
        // an empty text with no byte to measure.
        std::string text;
        std::size_t length; // of the sequence at text[0]
    } cases[] = {
        {"ASCII", "a", 1},
        {"a NUL byte", "\0"s, 1},
        {"two bytes, the lowest", "\xC2\x80", 2},
        {"two bytes, the highest", "\xDF\xBF", 2},
        {"three bytes", "\xE2\x82\xAC", 3},
        {"three bytes after E0, the lowest", "\xE0\xA0\x80", 3},
        {"the last before the surrogates", "\xED\x9F\xBF", 3},
        {"the first after the surrogates", "\xEE\x80\x80", 3},
        {"four bytes", "\xF0\x9F\x98\x80", 4},
        {"four bytes after F0, the lowest", "\xF0\x90\x80\x80", 4},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
        {"a stray continuation byte", "\x80", 0},
        {"an overlong ASCII in two bytes", "\xC0\x80", 0},
        {"an overlong two-byte form", "\xC1\xBF", 0},
        {"an overlong three-byte form", "\xE0\x9F\xBF", 0},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", 0},
        {"a surrogate", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"a lead byte no sequence has", "\xF5\x80\x80\x80", 0},
        {"FF", "\xFF", 0},
        {"cut short at the end", "\xE2\x82", 0},
        {"cut short by ASCII",
         "\xE2\x82"
         "a",
         0},
        {"a lead byte followed by a lead byte", "\xC3\xC3\xBC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Length(c.text, 0), c.length);
    }
}

TEST(Utf8Length, CountsFromTheGivenByteAndNeverReadsPastTheText) {
    // Offsets: the letter at 0, the two-byte character at 1 and 2, the four-byte one from 3 to 6,
    // so the size is 7.
    const std::string text = "a\xC3\xBC\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8Length(text, 1), 2u);
    EXPECT_EQ(Utf8Length(text, 2), 0u) << "inside a character";
    EXPECT_EQ(Utf8Length(text, 3), 4u);
    EXPECT_EQ(Utf8Length(text, text.size()), 0u);
    // The view holds bytes 0 to 5, three of the last character's four. The missing 0x80 still lies
    // behind it in the string, so reading beyond the view would give 4 here.
    EXPECT_EQ(Utf8Length(std::string_view(text).substr(0, 6), 3), 0u) << "the view ends first";
}

TEST(Utf16Units, AFourByteSequenceIsASurrogatePair) {
    EXPECT_EQ(Utf16Units(1), 1u);
    EXPECT_EQ(Utf16Units(2), 1u);
    EXPECT_EQ(Utf16Units(3), 1u);
    EXPECT_EQ(Utf16Units(4), 2u);
}

TEST(LowerAscii, OnlyTheAsciiCapitalsChange) {
    // An int, because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Capitals lie 32 below their small letters: 65 becomes 97. Bytes from 128 up must come
        // back unchanged, or lowering a text would break its UTF-8 sequences.
        const char expected = b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c;
        EXPECT_EQ(LowerAscii(c), expected) << b;
    }
}

} // namespace
