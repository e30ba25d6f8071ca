// Raw byte input and output on open files: no text mode, no locale, NUL bytes kept.
#pragma once

#include "fileio/NativeHandle.h"

#include <cstddef>
#include <string>
#include <string_view>

// Both return 0 on success, else the errno of the failure.
// Appends everything up to end of file to bytes; expected (0 when unknown) sizes the first read.
int ReadToEnd(NativeHandle fd, std::string& bytes, std::size_t expected = 0);
// Writes every byte, resuming after interrupted and partial writes.
int WriteAll(NativeHandle fd, std::string_view bytes);

// Reads what is there, at most size bytes, waiting for at least one: the number read, 0 at the
// end of the input, or minus the errno of the failure.
long long ReadSome(NativeHandle fd, char* buffer, std::size_t size);

enum class Readiness { Ready, TimedOut, Failed };
// Waits until fd has bytes to read or has reached its end, at most timeoutMs milliseconds
// (a negative timeout waits as long as it takes).
Readiness WaitReadable(NativeHandle fd, int timeoutMs);

// Writes a message (UTF-8) to standard error: as text to a console, so that every character
// shows, and otherwise in the code page the reader expects. Returns 0 or the errno.
int WriteMessage(std::string_view utf8);
