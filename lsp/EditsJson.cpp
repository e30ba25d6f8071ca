#include "lsp/EditsJson.h"

#include "lsp/JsonText.h"

namespace {

constexpr std::string_view kNewText = "{\"newText\":";
constexpr std::string_view kRange = ",\"range\":";

using EachEdit = std::function<void(const std::function<void(const LineEditView&)>&)>;

void AppendEdit(std::string& out, const LineEditView& edit, const Mapper& mapper) {
    out += kNewText;
    AppendJsonString(out, edit.text);
    out += kRange;
    AppendRange(out, mapper.PositionOf(edit.begin), mapper.PositionOf(edit.end));
    out += '}';
}

void WriteTo(const EachEdit& edits, const Mapper& mapper,
             const std::function<void(std::string_view)>& sink) {
    std::string piece = "[";
    bool first = true;
    edits([&](const LineEditView& edit) {
        if (!first) piece += ',';
        first = false;
        AppendEdit(piece, edit, mapper);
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
    edits([&](const LineEditView& edit) {
        range.clear();
        AppendRange(range, mapper.PositionOf(edit.begin), mapper.PositionOf(edit.end));
        size += kNewText.size() + JsonStringSize(edit.text) + kRange.size() + range.size() + 2;
    });
    return size == 1 ? 2 : size; // the commas between and the brackets
}

EachEdit Listed(const std::vector<LineEdit>& edits) {
    return [&edits](const std::function<void(const LineEditView&)>& each) {
        for (const LineEdit& edit : edits) each({edit.begin, edit.end, edit.text});
    };
}

EachEdit Found(std::string_view before, std::string_view after) {
    return [before, after](const std::function<void(const LineEditView&)>& each) {
        ForEachLineEdit(before, after, each);
    };
}

} // namespace

std::string EditsJson(const std::vector<LineEdit>& edits, const Mapper& mapper) {
    std::string out;
    out.reserve(SizeOf(Listed(edits), mapper));
    WriteTo(Listed(edits), mapper, [&](std::string_view piece) { out.append(piece); });
    return out;
}

std::size_t EditsJsonSize(std::string_view before, std::string_view after, const Mapper& mapper) {
    return SizeOf(Found(before, after), mapper);
}

void EditsJsonTo(std::string_view before, std::string_view after, const Mapper& mapper,
                 const std::function<void(std::string_view)>& sink) {
    WriteTo(Found(before, after), mapper, sink);
}
