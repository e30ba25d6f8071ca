// The editor's UTF-8 text in the encoding of the file it goes to.
#pragma once

#include "editor/SciOps.h"
#include "fileio/TextEncoding.h"

#include <optional>
#include <string>
#include <string_view>

// The pieces to write for the editor's text in encoding: the byte-order mark where the file has
// one, then the text (converted into ansi for ANSI; otherwise the editor's own bytes, valid until
// its text next changes). Gives the first character ANSI cannot store, and then no pieces.
struct EncodedText {
    std::string_view byteOrderMark;
    std::string_view text;
};
std::optional<Unencodable> SCI_EncodedText(SciHandle hSci, const FileEncoding& encoding,
                                           std::string& ansi, EncodedText& encoded);

// "Line 3 holds characters that Windows-1252 cannot store (first: →)": the line counted from 1.
std::string UnstorableLine(SciHandle hSci, const Unencodable& first);
