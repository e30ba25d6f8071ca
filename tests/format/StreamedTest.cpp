// The pass handed on in pieces gives the bytes of the pass built whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/format/FormatTestSupport.h"
#include "tests/format/GoldenCases.h"

namespace fs = std::filesystem;

namespace {

struct Streamed {
    std::string text;
    std::size_t pieces = 0;
    bool whole = false;
};

Streamed FormatStreamed(std::string_view text, const FormatOptions& options, FormatMode mode) {
    Streamed out;
    out.whole =
        FormatTextTo(text, options, mode, DocumentLineEnding(text), [&](std::string_view piece) {
            out.text.append(piece);
            ++out.pieces;
            return true;
        });
    return out;
}

std::vector<fs::path> Sources() {
    std::vector<fs::path> sources{ZORVANE_SAMPLE};
    for (const auto& entry : fs::directory_iterator(ZORVANE_GOLDEN_DIR))
        if (entry.path().extension() == ".input") sources.push_back(entry.path());
    return sources;
}

TEST(Streamed, EveryGoldenInputGivesTheWholeResult) {
    const FormatOptions defaults;
    const FormatOptions noTidying = IndentOnly(2);
    for (const auto& source : Sources()) {
        const std::string text = ReadBytes(source);
        // Also many copies in a row, so that the result spans several pieces.
        std::string many;
        while (many.size() < 3 * kFormatPieceSize) many += text + "\r\n";
        for (const std::string* input : {&text, static_cast<const std::string*>(&many)})
            for (const FormatOptions* options : {&defaults, &noTidying})
                for (const FormatMode mode : {FormatMode::Document, FormatMode::Selection}) {
                    SCOPED_TRACE(source.filename().string() + " of " +
                                 std::to_string(input->size()) + " bytes");
                    const Streamed streamed = FormatStreamed(*input, *options, mode);
                    EXPECT_TRUE(streamed.whole);
                    EXPECT_TRUE(streamed.text ==
                                FormatText(*input, *options, mode, DocumentLineEnding(*input)));
                    if (input == &many) {
                        EXPECT_GE(streamed.pieces, 3u);
                    }
                }
    }
}

TEST(Streamed, GoldenPairsStreamToTheirGolden) {
    auto cases = GoldenCases();
    cases.push_back({ZORVANE_SAMPLE, fs::path(ZORVANE_GOLDEN_DIR) / "sample.golden", {}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.filename().string());
        EXPECT_EQ(FormatStreamed(ReadBytes(c.input), c.options, FormatMode::Document).text,
                  ReadBytes(c.golden));
    }
}

TEST(Streamed, TooLargeStopsAfterTheLinesBeforeTheLimit) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += "IF a THEN\n";
    for (int i = 0; i < 100'000; ++i) text += "END IF\n";
    std::string expected;
    for (std::size_t depth = 0; expected.size() <= MaxFormattedSize(text.size()); ++depth) {
        if (depth > 0) expected += '\n';
        expected += std::string(3 * depth, ' ') + "IF a THEN";
    }
    std::string out;
    try {
        FormatTextTo(text, {}, FormatMode::Document, "\n", [&](std::string_view piece) {
            out.append(piece);
            return true;
        });
        ADD_FAILURE() << "no error";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), kFormattedTextTooLarge);
    }
    // What went out is whole lines of the result, never past the limit.
    EXPECT_FALSE(out.empty());
    EXPECT_LE(out.size(), MaxFormattedSize(text.size()));
    EXPECT_TRUE(expected.starts_with(out));
    EXPECT_TRUE(expected.substr(out.size()).starts_with("\n"));
}

TEST(Streamed, ASinkThatSaysStopEndsThePass) {
    std::string text;
    while (text.size() < 4 * kFormatPieceSize) text += "SUB Main\r\nx = 1\r\nEND SUB\r\n";
    std::size_t pieces = 0;
    EXPECT_FALSE(FormatTextTo(text, {}, FormatMode::Document, "\r\n", [&](std::string_view) {
        ++pieces;
        return false;
    }));
    EXPECT_EQ(pieces, 1u);
}

// A line of megabytes goes on in pieces too, with the TAB and comment rules applied across the
// pieces' seams, so that it costs no more memory than lines of its size.
TEST(Streamed, ALongLineGoesOnInPieces) {
    const std::string code(3 * kFormatPieceSize / 2, 'x');
    const std::string tabs = "\t\"a\tb\"\t" + code + "\t\"" + code + "\t\" \t";
    const std::string comment = "'\t " + code + "\t" + code + " \t ";
    const std::string lines[] = {
        code,                                      // no TAB, no comment
        tabs,                                      // TABs in code, inside and outside strings
        tabs + comment,                            // and a comment to respace
        "x = 1 " + comment,                        // a short code part
        "REM " + code + "'" + comment,             // a REM comment keeps its apostrophes as written
        "x\t= 1 : REM\t" + code + "\t" + code,     // and its TABs, after code that loses its own
        "' zorvane-format: off\n  " + tabs + "  ", // a line written as it stands
        std::string(3 * kFormatPieceSize, ' ') + "\n" + code + "\n", // a long blank line
    };
    FormatOptions noBlankManagement;
    noBlankManagement.ManageBlankLines = false;
    FormatOptions wide;
    wide.CommentPad = 3;
    for (const std::string& line : lines)
        for (const FormatOptions& options : {FormatOptions{}, noBlankManagement, wide}) {
            const std::string text = "SUB a\nIF b THEN\n" + line + "\nEND IF\nEND SUB\n";
            std::string streamed;
            std::size_t largest = 0;
            FormatTextTo(text, options, FormatMode::Document, "\n", [&](std::string_view piece) {
                streamed.append(piece);
                largest = std::max(largest, piece.size());
                return true;
            });
            EXPECT_EQ(streamed, FormatText(text, options, FormatMode::Document, "\n"));
            EXPECT_LE(largest, kFormatPieceSize);
        }
}

} // namespace
