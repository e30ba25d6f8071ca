#include "lsp/EditsJson.h"

#include "lsp/JsonText.h"

std::string EditsJson(const std::vector<LineEdit>& edits, const Mapper& mapper) {
    // Room for the text escaped at its longest in the common case (a break is two bytes, a quote
    // two), so that the answer is not copied as it grows: pages never written cost nothing.
    std::size_t size = 2;
    for (const LineEdit& edit : edits) size += edit.text.size() * 2 + 96;
    std::string out;
    out.reserve(size);
    out += '[';
    for (const LineEdit& edit : edits) {
        if (out.size() > 1) out += ',';
        out += "{\"newText\":";
        AppendJsonString(out, edit.text);
        out += ",\"range\":";
        AppendRange(out, mapper.PositionOf(edit.begin), mapper.PositionOf(edit.end));
        out += '}';
    }
    out += ']';
    return out;
}
