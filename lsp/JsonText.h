// JSON text written directly, for answers too large to build as a JSON value first: every
// string and position as the JSON library would write it.
#pragma once

#include "lsp/Position.h"

#include <string>
#include <string_view>

// text as a JSON string; bytes that are not well-formed UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
// The size of what AppendJsonString appends.
std::size_t JsonStringSize(std::string_view text);
// {"character":C,"line":L}
void AppendPosition(std::string& out, const Position& position);
// {"end":{...},"start":{...}}
void AppendRange(std::string& out, const Position& start, const Position& end);
// Where the run of bytes from at on that stand for themselves in a JSON string ends: at a byte
// below 0x20, from 0x80 on, '"' or '\\', or at the end.
std::size_t JsonPlainRunEnd(std::string_view text, std::size_t at);
