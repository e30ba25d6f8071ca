// Shared helpers of the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "format/Format.h"
#include "tests/format/FormatProperties.h"

// Lines joined with a line ending (CR LF unless told).
inline std::string Join(std::initializer_list<std::string_view> lines,
                        std::string_view eol = "\r\n") {
    std::string out;
    bool first = true;
    for (auto line : lines) {
        if (!first) out.append(eol);
        out.append(line);
        first = false;
    }
    return out;
}

// Options that isolate indentation: no blank-line or comment tidying.
inline FormatOptions IndentOnly(int indentSize = 3) {
    FormatOptions o;
    o.IndentSize = indentSize;
    o.ManageBlankLines = false;
    o.StdComment = false;
    return o;
}

// Formats code as a whole document, compares with expected, and formats expected again to
// prove the result stable.
inline void VerifyFormat(std::string_view expected, std::string_view code,
                         const FormatOptions& options = {}) {
    EXPECT_EQ(std::string(expected), FormatDocument(code, options)) << "formatting the input";
    EXPECT_EQ(std::string(expected), FormatDocument(expected, options))
        << "formatting the expected text again";
}

// White space removed: what formatting must leave unchanged.
using properties::NonBlank;

// The bytes of a file, as they stand.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
