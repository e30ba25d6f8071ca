// Plain: left-justify and blank removal, alone and one after the other as the command runs them.
#include "fuzz/FuzzCheck.h"
#include "tests/format/FormatProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view eol = DrawFormatRun(text).eol;
    const std::string justified = LeftJustifyText(text, eol);
    Require(properties::CheckLeftJustify(text, justified, eol), "Left-justify");
    const auto removed = RemoveBlankLines(text, eol);
    Require(properties::CheckRemoveBlanks(text, removed ? &*removed : nullptr, eol),
            "Blank removal");
    const auto plain = RemoveBlankLines(justified, eol);
    Require(properties::CheckRemoveBlanks(justified, plain ? &*plain : nullptr, eol), "Plain");
    return 0;
}
