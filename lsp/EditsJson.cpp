#include "lsp/EditsJson.h"

#include "lsp/JsonText.h"

std::string EditsJson(const std::vector<LineEdit>& edits, const LineIndex& index,
                      PositionEncoding encoding) {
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
        AppendRange(out, index.At(edit.begin, encoding), index.At(edit.end, encoding));
        out += '}';
    }
    out += ']';
    return out;
}
