// The TextEdit array of a formatting answer, written straight into JSON text.
#pragma once

#include "lsp/Mapper.h"
#include "lsp/TextEdits.h"

#include <string>
#include <vector>

// The edits as the protocol's TextEdit[] ({"newText", "range"} each, keys in the order the JSON
// library writes them), with positions placed by the mapper of the text the edits apply to.
// Bytes of newText that are not valid UTF-8 become U+FFFD.
std::string EditsJson(const std::vector<LineEdit>& edits, const Mapper& mapper);
