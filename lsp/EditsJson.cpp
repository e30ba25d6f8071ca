#include "lsp/EditsJson.h"

#include "lsp/JsonText.h"

std::string EditsJson(const std::vector<LineEdit>& edits, const Mapper& mapper) {
    std::size_t size = 2;
    for (const LineEdit& edit : edits) size += edit.text.size() + 96;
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
