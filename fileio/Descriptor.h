// Raw byte input and output on POSIX descriptors: no text mode, no locale, NUL bytes kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Both return 0 on success, else the errno of the failure.
// Appends everything up to end of file to bytes; expected (0 when unknown) sizes the first read.
int ReadToEnd(int fd, std::string& bytes, std::size_t expected = 0);
// Writes every byte, resuming after interrupted and partial writes.
int WriteAll(int fd, std::string_view bytes);
