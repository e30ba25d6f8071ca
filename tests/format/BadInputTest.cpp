// Source text no one writes by hand, through the engine: each case gives its result, holds the
// properties of every result, or is refused with a clear message; none takes more than linear
// time and memory.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/format/FormatProperties.h"
#include "tests/format/FormatTestSupport.h"

namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

// depth IF blocks, one inside the other, as indentSize spaces per level put them; every line
// begins with prefix.
std::string Nested(std::size_t depth, std::size_t indentSize, std::string_view prefix = "") {
    std::string out;
    for (std::size_t i = 0; i < depth; ++i)
        out.append(prefix).append(i * indentSize, ' ').append("IF a THEN").append("\r\n");
    for (std::size_t i = depth; i-- > 0;) {
        out.append(prefix).append(i * indentSize, ' ').append("END IF");
        if (i > 0) out.append("\r\n");
    }
    return out;
}

// Bytes of every value in an order no program has: what a binary file holds.
std::string Binary(std::size_t size) {
    std::string out(size, '\0');
    std::uint32_t state = 20261222;
    for (char& c : out) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return out;
}

std::string HighBytes() {
    std::string out;
    for (int b = 128; b < 256; ++b) out += static_cast<char>(b);
    return out;
}

constexpr std::size_t kHundredMb = 100u << 20;

struct Case {
    const char* name;
    std::function<std::string()> input;
    FormatOptions options;
    FormatMode mode;
    // The exact result; nullptr when the properties alone say what is right.
    std::function<std::string()> expected;
};

FormatOptions Indent(int size) {
    FormatOptions o;
    o.IndentSize = size;
    return o;
}

FormatOptions ManageOff() {
    FormatOptions o;
    o.ManageBlankLines = false;
    return o;
}

const Case kCases[] = {
    {"binary file", [] { return Binary(1 << 20); }, {}, FormatMode::Document, nullptr},
    {"binary file, selection, no blank-line management", [] { return Binary(1 << 20); },
     ManageOff(), FormatMode::Selection, nullptr},
    {"bytes 128-255 are neither letters nor blanks",
     [] {
         return Join(
             {"IF " + HighBytes() + " THEN", "  " + HighBytes() + " ' " + HighBytes(), "END IF"});
     },
     {},
     FormatMode::Document,
     [] {
         return Join(
             {"IF " + HighBytes() + " THEN", "   " + HighBytes() + " ' " + HighBytes(), "END IF"});
     }},
    {"NUL bytes everywhere",
     [] { return Repeat(std::string("\0IF\0 \0\r\n", 8), 1000); },
     {},
     FormatMode::Document,
     [] { return Repeat(std::string("\0IF\0 \0\r\n", 8), 999) + std::string("\0IF\0 \0", 6); }},
    {"a 100 MB single line",
     [] { return "   x = " + std::string(kHundredMb, 'a') + " + 1   '   sum  "; },
     {},
     FormatMode::Document,
     [] { return "x = " + std::string(kHundredMb, 'a') + " + 1   '   sum"; }},
    {"a million blank lines",
     [] { return Repeat("  \r\n", 1'000'000); },
     {},
     FormatMode::Document,
     [] { return std::string(); }},
    {"a million blank lines between two lines",
     [] { return "a\r\n" + Repeat("\t\r\n", 1'000'000) + "b"; },
     {},
     FormatMode::Document,
     [] { return std::string("a\r\n\r\nb"); }},
    {"a million blank lines, selection, no blank-line management",
     [] { return Repeat("\r\n", 1'000'000); }, ManageOff(), FormatMode::Selection,
     [] { return Repeat("\r\n", 1'000'000); }},
    {"100,000 nested IF blocks without indentation", [] { return Nested(100'000, 0, " \t "); },
     Indent(0), FormatMode::Document, [] { return Nested(100'000, 0); }},
    {"2,000 nested IF blocks",
     [] { return Nested(2'000, 0); },
     {},
     FormatMode::Document,
     [] { return Nested(2'000, 3); }},
    {"100,000 unbalanced END IF lines",
     [] {
         return Repeat("  END IF\r\n", 100'000) + Join({"SUB a", "IF b THEN", "x = 1"});
     },
     {},
     FormatMode::Document,
     // A closer with nothing open leaves the level at 0: what follows keeps its indentation.
     [] {
         return Repeat("END IF\r\n", 100'000) +
                Join({"", "", "SUB a", "   IF b THEN", "      x = 1"});
     }},
    {"a statement continued over 10,000 lines",
     [] {
         return "IF a _\r\n" + Repeat("AND b _\r\n", 9'998) + Join({"AND c THEN", "x", "END IF"});
     },
     {},
     FormatMode::Document,
     // The IF opens a block: its lines stand one level deeper than its body.
     [] {
         return "IF a _\r\n" + Repeat("      AND b _\r\n", 9'998) +
                Join({"      AND c THEN", "   x", "END IF"});
     }},
    {"10,000 continued lines after a one-line IF",
     [] { return "IF a THEN x = 1 + _\r\n" + Repeat("2 + _\r\n", 9'999) + "3\r\ny"; },
     {},
     FormatMode::Selection,
     [] { return "IF a THEN x = 1 + _\r\n" + Repeat("   2 + _\r\n", 9'999) + "   3\r\ny"; }},
};

TEST(BadInput, EachSourceTextGivesItsResult) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string input = c.input();
        const std::string_view eol = DocumentLineEnding(input);
        const std::string output = FormatText(input, c.options, c.mode, eol);
        if (c.expected) {
            // ASSERT: a 100 MB mismatch printed in full helps no one.
            ASSERT_TRUE(output == c.expected()) << "not the expected result";
        } else {
            EXPECT_EQ(properties::CheckFormatResult(input, output, c.options, c.mode, eol), "");
        }
        EXPECT_EQ(properties::CheckFormatIsStable(input, output, c.options, c.mode, eol), "");
    }
}

// Indentation grows with the depth on every line: 100,000 nested IF blocks would come to 30 GB,
// and a huge indent size or blank-line count from a settings file to any size at all. Such a
// pass stops before it takes the memory, with a message the window and zorvane-format show.
TEST(BadInput, AResultTooLargeIsRefusedWithAClearMessage) {
    FormatOptions hugeIndent;
    hugeIndent.IndentSize = 1'000'000'000;
    FormatOptions hugeBlanks;
    hugeBlanks.procB = 2'000'000'000;
    FormatOptions hugePad;
    hugePad.CommentPad = 2'000'000'000;
    const std::pair<std::string, FormatOptions> cases[] = {
        {Nested(100'000, 0), {}},
        {Join({"SUB a", "x"}), hugeIndent},
        {Join({"x", "SUB a"}), hugeBlanks},
        {"' note", hugePad},
    };
    for (const auto& [input, options] : cases) {
        for (const FormatMode mode : {FormatMode::Document, FormatMode::Selection}) {
            try {
                FormatText(input, options, mode, "\r\n");
                ADD_FAILURE() << "no error for " << input.substr(0, 20);
            } catch (const std::length_error& error) {
                EXPECT_STREQ(error.what(), kFormattedTextTooLarge);
            }
        }
    }
    // Just below the limit the text is formatted: a line indented to fill it exactly.
    const std::size_t room = MaxFormattedSize(Join({"SUB a", "x"}).size());
    FormatOptions justFits;
    justFits.IndentSize = static_cast<int>(room - Join({"SUB a", "x"}).size());
    const std::string fits = FormatDocument(Join({"SUB a", "x"}), justFits);
    EXPECT_EQ(fits.size(), room);
    justFits.IndentSize += 1;
    EXPECT_THROW(FormatDocument(Join({"SUB a", "x"}), justFits), std::length_error);
}

} // namespace
