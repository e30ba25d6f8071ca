// The two encodings of source files and the conversions between a file's bytes and the editor's
// UTF-8 text (plain C++, no Qt).
//
// ANSI is Windows-1252. Its five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) are read as the
// control characters of the same number (U+0081 ...), as Windows itself reads them, so every byte
// 0x00-0xFF has a character of its own and comes back as the same byte: an ANSI file read and
// written unchanged keeps every byte, NUL included.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class TextEncoding { Ansi, Utf8 };

// How a file's text is stored: its encoding and, for UTF-8, whether it starts with the
// byte-order mark EF BB BF.
struct FileEncoding {
    TextEncoding encoding = TextEncoding::Ansi;
    bool byteOrderMark = false;
    bool operator==(const FileEncoding&) const = default;
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// "ANSI" or "UTF-8", as the status line shows it.
const char* EncodingName(TextEncoding encoding);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF,
// no cut sequence at the end) holding at least one multi-byte sequence.
bool IsUtf8WithMultiByte(std::string_view bytes);

// UTF-8 when the file starts with the byte-order mark or is UTF-8 with a multi-byte sequence;
// ANSI otherwise (plain ASCII included, and every file that is not well-formed UTF-8).
FileEncoding DetectEncoding(std::string_view bytes);

// Every byte as the UTF-8 of its Windows-1252 character.
std::string AnsiToUtf8(std::string_view bytes);
// The same in two steps, for a caller that converts a large text in parts at once: the size of
// the UTF-8 of bytes, and the UTF-8 itself written to out, which holds that size.
std::size_t Utf8SizeOfAnsi(std::string_view bytes);
void WriteAnsiAsUtf8(std::string_view bytes, char* out);

// A character that has no byte in Windows-1252: where its UTF-8 starts in the text, and the
// character (U+FFFD for a byte that starts no well-formed sequence).
struct Unencodable {
    std::size_t offset = 0;
    char32_t character = 0;
};

// The Windows-1252 bytes of UTF-8 text into ansi. Stops at the first character that has no
// byte and reports it; ansi then holds the bytes up to it.
std::optional<Unencodable> Utf8ToAnsi(std::string_view text, std::string& ansi);

// The UTF-8 of one character.
std::string Utf8Of(char32_t character);
