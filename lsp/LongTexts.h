// The long texts of a message that opens or changes a document, taken out before it is parsed:
// a document's text in a JSON tree costs many times its size and most of the time of the parse.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TakenTexts {
    std::string body;               // the message with each long text replaced by a mark
    std::vector<std::string> texts; // the texts, decoded, in the order of their marks
};

// Messages shorter than this are parsed as they are.
inline constexpr std::size_t kLongMessageBytes = std::size_t{1} << 20;

// For a textDocument/didOpen or textDocument/didChange message: each string of at least 64 KB
// under a "text" key becomes the string mark followed by its number (mark must be a JSON string's
// inside, escaped as in JSON). Nothing when the message is of another method, holds no such
// string, or is no JSON a parse would take as it stands (a parse then says what is wrong).
std::optional<TakenTexts> TakeLongTexts(std::string_view body, std::string_view mark);
// The same, and when texts are taken the longest is decoded in body's own memory, which it then
// takes; body is left as it was when nothing is taken.
std::optional<TakenTexts> TakeLongTextsFrom(std::string& body, std::string_view mark);

// The decoded inside of a JSON string, or nothing for one a parser refuses: a control byte, a
// bad escape, a lone surrogate, a byte sequence that is no well-formed UTF-8.
std::optional<std::string> DecodeJsonString(std::string_view inside);
