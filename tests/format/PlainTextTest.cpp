/*
 * Checks stripping leading spaces and dropping blank lines in plain text, split at the line ending
 * passed in.
 */
#include <gtest/gtest.h>

#include "tests/format/FormatTestSupport.h"

namespace {

TEST(LeftJustify, RemovesLeadingSpacesOnly) {
    // Stripping stops at a tab, so the spaces behind it stay.
    EXPECT_EQ(Join({"a", "\tb", "\t  c", "d  ", ""}),
              LeftJustifyText(Join({"   a", "\tb", "  \t  c", "d  ", "    "}), "\r\n"));
    EXPECT_EQ("a\nb\n", LeftJustifyText("  a\n  b\n", "\n"));
    EXPECT_EQ("", LeftJustifyText("", "\r\n"));
}

TEST(LeftJustify, LoneCrDoesNotSplit) {
    EXPECT_EQ("a\r  b", LeftJustifyText("  a\r  b", "\r\n"));
}

TEST(RemoveBlanks, DropsEmptyAndSpaceOnlyLines) {
    EXPECT_EQ(Join({"a", "b"}), RemoveBlankLines(Join({"a", "", "", "b"}), "\r\n"));
    EXPECT_EQ(Join({"a", "\t"}), RemoveBlankLines(Join({"a", "   ", "\t", ""}), "\r\n"));
    // The empty piece after the last break is dropped too, and that break with it.
    EXPECT_EQ("  a\n b", RemoveBlankLines("  a\n\n b\n", "\n"));
}

TEST(RemoveBlanks, AllBlankTextIsUnchanged) {
    // With no line left, the result is nullopt, not an empty string.
    EXPECT_EQ(std::nullopt, RemoveBlankLines(Join({"", "  ", ""}), "\r\n"));
    EXPECT_EQ(std::nullopt, RemoveBlankLines("", "\r\n"));
}

} // namespace
