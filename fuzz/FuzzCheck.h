// What the fuzz targets share: a broken property stops the run with its description, which
// libFuzzer reports as a crash and saves the input for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/Format.h"

inline void Require(const std::string& error, std::string_view what) {
    if (error.empty()) return;
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(what.size()), what.data(), error.c_str());
    std::abort();
}

// The options, the mode and the line ending of one Format run, drawn from the last four bytes of
// the input, which stay part of the text as well: fixtures seed the corpus as they are.
struct FormatRun {
    FormatOptions options;
    FormatMode mode = FormatMode::Document;
    std::string_view eol;
};

inline FormatRun DrawFormatRun(std::string_view text) {
    unsigned char b[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 4 && k < text.size(); ++k)
        b[k] = static_cast<unsigned char>(text[text.size() - 1 - k]);
    FormatRun run;
    // Small values, negative ones included (they act as 0): the settings file may hold any.
    run.options.IndentSize = b[0] % 11 - 1;
    run.options.maxB = (b[1] & 7) - 1;
    run.options.procB = ((b[1] >> 3) & 7) - 1;
    run.options.CommentPad = (b[2] & 7) - 1;
    run.options.ManageBlankLines = (b[2] & 8) == 0;
    run.options.StdComment = (b[2] & 16) == 0;
    run.mode = (b[3] & 1) ? FormatMode::Selection : FormatMode::Document;
    // A document is formatted with its own line ending. A selection takes the line ending of the
    // document around it, which is LF only when the document, and so the selection, holds no
    // CR LF.
    run.eol = DocumentLineEnding(text);
    if (run.mode == FormatMode::Selection && text.find("\r\n") == std::string_view::npos)
        run.eol = (b[3] & 2) ? "\n" : "\r\n";
    return run;
}
