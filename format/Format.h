// Public face of the formatting engine: bytes in, bytes out, no Qt, no files.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class PassListener; // Emitter.h: told of every line a pass writes

// The options of one Format pass, named after their settings keys. The ones a user sets are
// listed, with their names in every front end and their ranges, in format/OptionTable.h.
struct FormatOptions {
    int IndentSize = 3;           // spaces per block level
    int maxB = 1;                 // most blank lines kept in a row
    int procB = 2;                // blank lines put before a procedure start
    int CommentPad = 1;           // spaces written after a comment apostrophe
    bool ManageBlankLines = true; // cut blank runs, insert procB before procedures
    bool StdComment = true;       // respace comments
    // Not a user's option but the front end's: when the text ends with a line break and the
    // result is not empty and does not, eol is added. A file formatted on the command line or
    // by the server stays a file that ends its last line; the window's Format drops it, as it
    // drops every trailing blank line.
    bool KeepFinalLineBreak = false;
};

enum class FormatMode {
    Document,  // leading blank lines of the result are removed
    Selection, // the text is a run of whole lines out of a larger document
};

// A line break is CR LF or a lone LF; a lone CR does not split.
// The document's line ending: CR LF when it holds a CR LF or no line break at all, LF otherwise.
// The result is a constant of the engine's, never a view into the document.
std::string_view DocumentLineEnding(std::string_view document);

// One line of a text: [begin, end) holds the line without its break,
// next is where the following line starts (== end when there is no break).
struct LineSpan {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};
// A text of k line breaks gives k + 1 spans; a text ending in a break has an empty last span.
std::vector<LineSpan> SplitLineSpans(std::string_view text);

// The largest result a Format pass builds: eight times its text plus 64 MiB. The indentation
// grows with the nesting depth on every line, so blocks nested tens of thousands deep (100,000
// nested IF blocks would come to 30 GB), or an indent size or a blank-line count out of all
// proportion, would otherwise ask for more memory than the machine has.
std::size_t MaxFormattedSize(std::size_t textSize);
inline constexpr const char* kFormattedTextTooLarge =
    "the formatted text would be too large (more than eight times the text plus 64 MiB)";

// The Format pass over text. eol is the line ending of the whole document the text belongs to
// (DocumentLineEnding of the document, also in selection mode); output lines are joined with it.
// A result larger than MaxFormattedSize is not built: std::length_error with
// kFormattedTextTooLarge is thrown instead, before the memory is taken. A listener is told of
// every line of text written (the structure report of the result is made so: Structure.h).
std::string FormatText(std::string_view text, const FormatOptions& options, FormatMode mode,
                       std::string_view eol, PassListener* listener = nullptr);

// Receives the result of a pass piece by piece, in order; a piece is valid only during the call.
// Returning false ends the pass at once.
using FormatSink = std::function<bool(std::string_view)>;

// FormatText with the result handed to sink in pieces of about kFormatPieceSize bytes (a longer
// line in pieces of that size too) instead of built whole: the bytes are the same. The size limit
// is the same too, but found while the result goes out: sink may have received part of a result
// before std::length_error with kFormattedTextTooLarge is thrown. Returns false when sink ended the
// pass.
inline constexpr std::size_t kFormatPieceSize = 256 * 1024;
bool FormatTextTo(std::string_view text, const FormatOptions& options, FormatMode mode,
                  std::string_view eol, const FormatSink& sink, PassListener* listener = nullptr);

// Whole-document Format: FormatText in document mode with the document's own line ending.
std::string FormatDocument(std::string_view document, const FormatOptions& options);

// Left-justify: the leading spaces (not tabs) of every line are removed; lines joined with eol.
std::string LeftJustifyText(std::string_view text, std::string_view eol);

// Blank removal: lines that are empty or only spaces are dropped, the others kept unchanged
// and joined with eol. When every line is blank nothing changes and there is no result.
std::optional<std::string> RemoveBlankLines(std::string_view text, std::string_view eol);
