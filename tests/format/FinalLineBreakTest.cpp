// The final-line-break option: the same rule for a result built whole and one handed on in
// pieces, and only when a front end asks for it.
#include "format/Format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Streamed(std::string_view text, const FormatOptions& options, bool* whole = nullptr) {
    std::string out;
    const bool done = FormatTextTo(text, options, FormatMode::Document, DocumentLineEnding(text),
                                   [&](std::string_view piece) {
                                       out.append(piece);
                                       return true;
                                   });
    if (whole) *whole = done;
    return out;
}

TEST(FinalLineBreak, KeptOnlyWhenAskedAndWhenTheResultHasText) {
    struct Case {
        const char* text;
        const char* kept;    // KeepFinalLineBreak on
        const char* dropped; // off, as the window formats
    };
    const Case cases[] = {
        {"IF a THEN\nb\nEND IF\n", "IF a THEN\n   b\nEND IF\n", "IF a THEN\n   b\nEND IF"},
        {"x\r\ny\r\n", "x\r\ny\r\n", "x\r\ny"},
        {"x\n\n\n", "x\n", "x"}, // trailing blank lines go, the break stays
        {"x", "x", "x"},         // no break to keep
        {"\n\n", "", ""},        // nothing left to end
        {"", "", ""},
        {"x = 1 ' a lone\r", "x = 1 ' a lone\r", "x = 1 ' a lone\r"}, // a lone CR ends no line
    };
    FormatOptions keep;
    keep.KeepFinalLineBreak = true;
    const FormatOptions window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDocument(c.text, keep), c.kept);
        EXPECT_EQ(Streamed(c.text, keep), c.kept);
        EXPECT_EQ(FormatDocument(c.text, window), c.dropped);
        EXPECT_EQ(Streamed(c.text, window), c.dropped);
    }
}

TEST(FinalLineBreak, ASinkThatEndsThePassGetsNoLineBreakAfterwards) {
    FormatOptions keep;
    keep.KeepFinalLineBreak = true;
    int calls = 0;
    const bool whole = FormatTextTo("x\n", keep, FormatMode::Document, "\n",
                                    [&](std::string_view) { return ++calls, false; });
    EXPECT_FALSE(whole);
    EXPECT_EQ(calls, 1);
}

} // namespace
