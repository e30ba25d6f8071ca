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

// The positions of edit offsets that never go back, from offset from on, as Mapper::PositionOf
// gives them: the line is found by stepping on from the last one rather than by a search.
class EditPositions {
  public:
    explicit EditPositions(const Mapper& mapper, std::size_t from = 0);
    Position Of(std::size_t offset);

  private:
    const Mapper& mapper_;
    const LineIndex& lines_;
    std::size_t line_;
};
// One edit's JSON ({"newText":...,"range":...}), and its size (scratch is any string to reuse).
void AppendEditJson(std::string& out, const LineEditView& edit, EditPositions& positions);
std::size_t EditJsonSize(const LineEditView& edit, EditPositions& positions, std::string& scratch);

// The same for edits found once (HeldEdits), for the size and then the pieces.
std::size_t EditsJsonSize(const HeldEdits& edits, const Mapper& mapper);
void EditsJsonTo(const HeldEdits& edits, const Mapper& mapper,
                 const std::function<void(std::string_view)>& sink);
