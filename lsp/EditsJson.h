// The TextEdit array of a formatting answer, written straight into JSON text.
#pragma once

#include "lsp/Mapper.h"
#include "lsp/TextEdits.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The edits as the protocol's TextEdit[] ({"newText", "range"} each, keys in the order the JSON
// library writes them), with positions placed by the mapper of the text the edits apply to.
// Bytes of newText that are not valid UTF-8 become U+FFFD.
std::string EditsJson(const std::vector<LineEdit>& edits, const Mapper& mapper);

// The answer for the edits that turn before (the mapper's text) into after, written as they are
// found (see ForEachLineEdit): its size first, then the answer to sink in pieces of about
// kEditsPieceBytes, so that neither the edits nor the answer are ever held whole.
inline constexpr std::size_t kEditsPieceBytes = 256 * 1024;
// The same answer built whole, in one pass: for texts small enough to hold it.
std::string EditsJson(std::string_view before, std::string_view after, const Mapper& mapper);
std::size_t EditsJsonSize(std::string_view before, std::string_view after, const Mapper& mapper);
void EditsJsonTo(std::string_view before, std::string_view after, const Mapper& mapper,
                 const std::function<void(std::string_view)>& sink);

// The same for edits found once (HeldEdits), for the size and then the pieces.
std::size_t EditsJsonSize(const HeldEdits& edits, const Mapper& mapper);
void EditsJsonTo(const HeldEdits& edits, const Mapper& mapper,
                 const std::function<void(std::string_view)>& sink);
