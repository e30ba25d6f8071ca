/*
 * Writes line edits as JSON array text, or counts its bytes without building the array. Edits from
 * a list, from held storage or from comparing two texts are wrapped in one callback shape, so a
 * single writer and a single counter serve them all. Both place offsets through EditPositions,
 * which remembers its line between edits. The counter has to mirror the writer byte for byte, so a
 * change to the JSON layout belongs in both.
 */
#include "lsp/EditsJson.h"

#include "lsp/JsonText.h"

#include <algorithm>

namespace {

constexpr std::string_view kNewText = "{\"newText\":";
constexpr std::string_view kRange = ",\"range\":";

using EachEdit = std::function<void(const std::function<void(const LineEditView&)>&)>;

} // namespace

EditPositions::EditPositions(const Mapper& mapper, std::size_t from)
    : mapper_(mapper), lines_(mapper.Lines()), line_(from == 0 ? 0 : lines_.LineOf(from)) {}

// An offset before the remembered line is looked up by the mapper and leaves line_ where it was;
// otherwise line_ only moves forward, so a run of ascending offsets walks the lines once.
Position EditPositions::Of(std::size_t offset) {
    if (offset < lines_.Start(line_)) return mapper_.PositionOf(offset);
    while (line_ + 1 < lines_.Count() && lines_.Start(line_ + 1) <= offset) ++line_;
    const std::string_view text = lines_.Line(line_);
    // An offset beyond the text of the line is held to that text's end.
    const std::size_t bytes = std::min(offset - lines_.Start(line_), text.size());
    return {line_, ColumnOf(text, bytes, mapper_.Encoding())};
}

void AppendEditJson(std::string& out, const LineEditView& edit, EditPositions& positions) {
    out += kNewText;
    AppendJsonString(out, edit.text);
    out += kRange;
    // The start is taken in its own statement because C++ leaves the order of argument evaluation
    // open, and asking for the end first could move line_ past the start.
    const Position start = positions.Of(edit.begin);
    AppendRange(out, start, positions.Of(edit.end));
    out += '}';
}

std::size_t EditJsonSize(const LineEditView& edit, EditPositions& positions, std::string& scratch) {
    scratch.clear();
    const Position start = positions.Of(edit.begin);
    AppendRange(scratch, start, positions.Of(edit.end));
    // The range is really written to scratch, as its length depends on the digits of its numbers;
    // the last 1 is the closing brace.
    return kNewText.size() + JsonStringSize(edit.text) + kRange.size() + scratch.size() + 1;
}

namespace {

void WriteTo(const EachEdit& edits, const Mapper& mapper,
             const std::function<void(std::string_view)>& sink) {
    std::string piece = "[";
    EditPositions positions(mapper);
    bool first = true;
    edits([&](const LineEditView& edit) {
        if (!first) piece += ',';
        first = false;
        AppendEditJson(piece, edit, positions);
        // Tested only after a complete edit, so a piece can exceed the limit but never splits an
        // edit. The sink must use or copy the view before returning, because piece is then cleared
        // and reused.
        if (piece.size() >= kEditsPieceBytes) {
            sink(piece);
            piece.clear();
        }
    });
    piece += ']';
    sink(piece);
}

std::size_t SizeOf(const EachEdit& edits, const Mapper& mapper) {
    std::size_t size = 1;
    std::string range;
    EditPositions positions(mapper);
    edits([&](const LineEditView& edit) { size += EditJsonSize(edit, positions, range) + 1; });
    // Starting from 1 for the opening bracket, each edit adds one byte for the comma or closing
    // bracket after it: edits of 60 and 70 bytes give 1 + 61 + 71 = 133. With no edits the size is
    // still 1, and "[]" needs 2.
    return size == 1 ? 2 : size; // the commas between and the brackets
}

// The returned function refers to the caller's vector, which must outlive it.
EachEdit Listed(const std::vector<LineEdit>& edits) {
    return [&edits](const std::function<void(const LineEditView&)>& each) {
        for (const LineEdit& edit : edits) each({edit.begin, edit.end, edit.text});
    };
}

EachEdit Viewed(const HeldEdits& edits) {
    return [&edits](const std::function<void(const LineEditView&)>& each) { edits.ForEach(each); };
}

EachEdit Found(std::string_view before, std::string_view after) {
    return [before, after](const std::function<void(const LineEditView&)>& each) {
        ForEachLineEdit(before, after, each);
    };
}

} // namespace

std::string EditsJson(const std::vector<LineEdit>& edits, const Mapper& mapper) {
    std::string out;
    // Walks the list twice so that the string is allocated once at its full size.
    out.reserve(SizeOf(Listed(edits), mapper));
    WriteTo(Listed(edits), mapper, [&](std::string_view piece) { out.append(piece); });
    return out;
}

std::string EditsJson(std::string_view before, std::string_view after, const Mapper& mapper) {
    std::string out;
    WriteTo(Found(before, after), mapper, [&](std::string_view piece) { out.append(piece); });
    return out;
}

std::size_t EditsJsonSize(std::string_view before, std::string_view after, const Mapper& mapper) {
    return SizeOf(Found(before, after), mapper);
}

void EditsJsonTo(std::string_view before, std::string_view after, const Mapper& mapper,
                 const std::function<void(std::string_view)>& sink) {
    WriteTo(Found(before, after), mapper, sink);
}

std::size_t EditsJsonSize(const HeldEdits& edits, const Mapper& mapper) {
    return SizeOf(Viewed(edits), mapper);
}

void EditsJsonTo(const HeldEdits& edits, const Mapper& mapper,
                 const std::function<void(std::string_view)>& sink) {
    WriteTo(Viewed(edits), mapper, sink);
}
