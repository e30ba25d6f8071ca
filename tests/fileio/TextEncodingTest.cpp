// Windows-1252 and UTF-8: which a file is, and every byte there and back.
#include "fileio/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// Checks the choice between the two encodings on whole strings. Multi-byte sequences make a text
// UTF-8 only if all of them are well formed: C3 A9 is valid, yet a cut E2 82 after it turns the
// whole text to ANSI. Plain ASCII reads the same both ways and counts as ANSI, while a leading
// byte-order mark decides for UTF-8 whatever follows.
TEST(TextEncoding, TellsUtf8FromAnsi) {
    struct Case {
        const char* name;
        std::string bytes;
        FileEncoding expected;
    };
    const FileEncoding ansi{TextEncoding::Ansi, false};
    const FileEncoding utf8{TextEncoding::Utf8, false};
    const FileEncoding bom{TextEncoding::Utf8, true};
    // The s suffix keeps the bytes after a NUL; a plain literal would end at it.
    const Case cases[] = {
        {"empty", "", ansi},
        {"plain ASCII", "PRINT \"a\"\r\n", ansi},
        {"NUL bytes and ASCII", "a\0b"s, ansi},
        {"one two-byte sequence", "caf\xC3\xA9", utf8},
        {"three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", utf8},
        {"the highest character", "\xF4\x8F\xBF\xBF", utf8},
        {"a byte-order mark", "\xEF\xBB\xBF", bom},
        {"a byte-order mark before ANSI bytes", "\xEF\xBB\xBF\xE9", bom},
        {"Windows-1252 letters", "caf\xE9 \x80", ansi},
        {"a lone continuation byte", "a\x80", ansi},
        {"a sequence cut at the end", "\xC3\xA9\xE2\x82", ansi},
        {"a sequence cut by ASCII", "\xE2\x82x", ansi},
        {"an overlong two-byte form", "\xC1\xBF", ansi},
        {"an overlong three-byte form", "\xE0\x9F\xBF", ansi},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", ansi},
        {"a surrogate", "\xED\xA0\x80", ansi},
        {"past U+10FFFF", "\xF4\x90\x80\x80", ansi},
        {"a byte that never starts UTF-8", "\xC3\xA9\xFF", ansi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectEncoding(c.bytes), c.expected);
    }
}

// The round trip must lose nothing, even for 81, 8D, 8F, 90 and 9D, to which Windows-1252 assigns
// no character. They pass through as the control characters of the same number.
TEST(TextEncoding, EveryAnsiByteComesBackAsItself) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = AnsiToUtf8(all);
    EXPECT_TRUE(IsUtf8WithMultiByte(utf8));
    std::string back;
    EXPECT_FALSE(Utf8ToAnsi(utf8, back).has_value());
    EXPECT_EQ(back, all);
}

// Bytes from A0 up keep their number as the code point, so E9 becomes U+00E9. Most of those from
// 80 to 9F move elsewhere, as 80 does to U+20AC.
TEST(TextEncoding, AnsiBytesBecomeTheirCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x80", "\u20AC"},           {"\x93\x94", "\u201C\u201D"}, {"\x92", "\u2019"},
        {"\x85", "\u2026"},           {"\x9F", "\u0178"},           {"\xE9", "\u00E9"},
        {"\xA0", "\u00A0"},           {"\x81", "\u0081"},           {"\x8D\x8F", "\u008D\u008F"},
        {"\x90\x9D", "\u0090\u009D"}, {"a\0b"s, "a\0b"s},
    };
    for (const auto& [ansi, utf8] : cases) {
        SCOPED_TRACE(ansi);
        EXPECT_EQ(AnsiToUtf8(ansi), utf8);
    }
}

// Conversion stops at the first character that has no byte, and the output keeps what was
// converted before it. The offset counts UTF-8 bytes, not characters: in the first case "a" takes
// one and U+00E9 two, so the arrow is at 3.
TEST(TextEncoding, ACharacterWithoutAByteIsReportedNotReplaced) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t offset;
        char32_t character;
        std::string before; // the bytes converted up to it
    };
    // U+0080 has no byte because 80 already stands for U+20AC, unlike U+0081, which does convert.
    // Malformed input is reported as U+FFFD at the byte where the bad sequence starts.
    const Case cases[] = {
        {"an arrow", "a\u00E9\u2192b", 3, U'\u2192', "a\xE9"},
        {"a control character Windows-1252 gives another byte", "x\u0080", 1, U'\u0080', "x"},
        {"a character beyond the first plane", "\u20AC\U0001F600", 3, U'\U0001F600', "\x80"},
        {"bytes that form no character", "ok\xE9", 2, U'\uFFFD', "ok"},
        {"a cut sequence", "\xE2\x82", 0, U'\uFFFD', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ansi;
        const auto first = Utf8ToAnsi(c.text, ansi);
        // This has to be an ASSERT, as the lines below dereference the result.
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->offset, c.offset);
        EXPECT_EQ(first->character, c.character);
        EXPECT_EQ(ansi, c.before);
    }
}

// The four characters take one, two, three and four bytes, so each length of UTF-8 sequence is
// covered.
TEST(TextEncoding, Utf8OfOneCharacter) {
    EXPECT_EQ(Utf8Of(U'A'), "A");
    EXPECT_EQ(Utf8Of(U'\u00E9'), "\u00E9");
    EXPECT_EQ(Utf8Of(U'\u2192'), "\u2192");
    EXPECT_EQ(Utf8Of(U'\U0001F600'), "\U0001F600");
}

} // namespace
