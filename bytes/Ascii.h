// ASCII letter case, for the words of a language and of protocols that ignore it. Bytes outside
// A-Z (other letters of a code page, UTF-8) stay as they are.
#pragma once

constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
