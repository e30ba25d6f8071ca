// Positions and ranges as a client sends them, checked before any of their numbers is used.
#pragma once

#include "lsp/Position.h"

#include "lsp/InvalidParams.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

struct Range {
    Position start;
    Position end;
};

// A Position whose line and character are whole numbers from 0; what names it in the message
// ("range.start"). A number past the document is kept: it means the line's or the text's end.
Position ParsePosition(const nlohmann::json& value, const std::string& what);

// A Range whose start does not come after its end.
Range ParseRange(const nlohmann::json& value, const std::string& what);

// Byte offsets into a text, begin not after end.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};
