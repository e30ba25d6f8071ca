/*
 * Prepares the editor's text for writing as views rather than copies, and words the message for
 * text that ANSI cannot hold.
 */
#include "editor/SciEncoding.h"

std::optional<Unencodable> SCI_EncodedText(SciHandle hSci, const FileEncoding& encoding,
                                           std::string& ansi, EncodedText& encoded) {
    encoded = {};
    const std::string_view text = SCI_GetTextView(hSci);
    if (encoding.encoding == TextEncoding::Ansi) {
        if (auto first = Utf8ToAnsi(text, ansi)) return first;
        // Only a view of the caller's ansi, which must stay alive and unchanged while encoded is
        // used.
        encoded.text = ansi;
        return std::nullopt;
    }
    if (encoding.byteOrderMark) encoded.byteOrderMark = kUtf8ByteOrderMark;
    encoded.text = text;
    return std::nullopt;
}

std::string UnstorableLine(SciHandle hSci, const Unencodable& first) {
    // The offset serves as an editor position, so the text must be unchanged since the conversion.
    const sptr_t line = SCI_LineFromPosition(hSci, static_cast<sptr_t>(first.offset)) + 1;
    return "Line " + std::to_string(line) + " holds characters that Windows-1252 cannot store " +
           "(first: " + Utf8Of(first.character) + ")";
}
