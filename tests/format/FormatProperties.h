// What Format, Left-justify and blank removal must hold for any text, as checks that name the
// first thing that is wrong. Shared by the engine tests and the fuzz targets, so it uses no test
// framework.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "format/Comments.h"
#include "format/Format.h"
#include "format/FormatOff.h"
#include "format/InContext.h"
#include "format/Lines.h"
#include "format/TestText.h"

namespace properties {

inline bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// White space removed: what formatting must leave unchanged.
inline std::string NonBlank(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!IsWhiteSpace(c)) out.push_back(c);
    return out;
}

// NonBlank(a) == NonBlank(b), without building either.
inline bool SameNonBlank(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && IsWhiteSpace(a[i])) ++i;
        while (j < b.size() && IsWhiteSpace(b[j])) ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}

// The lines of a text as the engine splits them, each trimmed as the Format pass trims it.
inline std::vector<std::string_view> TrimmedLines(std::string_view text, std::string_view eol) {
    std::vector<std::string_view> lines;
    for (const LineSpan& span : SplitLineSpans(text))
        lines.push_back(TrimLine(text.substr(span.begin, span.end - span.begin), IsLfOnly(eol)));
    return lines;
}

inline std::vector<std::string_view> RawLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (const LineSpan& span : SplitLineSpans(text))
        lines.push_back(text.substr(span.begin, span.end - span.begin));
    return lines;
}

// The kind of input whose formatting is not stable, pinned by the engine tests: a blank line
// inside a continued statement, that is right after a continued line and before more text. The
// look-ahead of a continued IF, FOR or DO stops at that blank line, and a pass that drops it
// (blank lines managed, maxB 0) changes what the next pass sees.
inline bool HasBlankInsideContinuedStatement(std::string_view text, std::string_view eol) {
    bool continued = false;
    bool blankAfterContinued = false;
    for (const std::string_view line : TrimmedLines(text, eol)) {
        if (line.empty()) {
            blankAfterContinued = blankAfterContinued || continued;
        } else if (blankAfterContinued) {
            return true;
        }
        continued = !line.empty() && IsContinued(NormalizeLine(line));
    }
    return false;
}

// The same at the end of the text: a continued line followed by nothing but blank lines, which
// Format drops as it drops every trailing blank line. The look-ahead of a continued block
// statement stops at the blank line; once it is gone, the next pass sees the statement end.
inline bool EndsInsideContinuedStatement(std::string_view text, std::string_view eol) {
    bool continued = false;
    bool blankAfterContinued = false;
    for (const std::string_view line : TrimmedLines(text, eol)) {
        if (line.empty()) {
            blankAfterContinued = blankAfterContinued || continued;
            continue;
        }
        blankAfterContinued = false;
        continued = IsContinued(NormalizeLine(line));
    }
    return blankAfterContinued;
}

inline bool DropsEveryBlankLine(const FormatOptions& options) {
    return options.ManageBlankLines && options.maxB <= 0;
}

inline std::string Shown(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127 && c != '\\') {
            out.push_back(c);
        } else {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

// The text is its lines joined with eol.
inline bool JoinedWith(std::string_view text, const std::vector<std::string_view>& lines,
                       std::string_view eol) {
    std::size_t size = (lines.size() - 1) * eol.size();
    for (const auto line : lines) size += line.size();
    return size == text.size();
}

inline std::string LineError(std::size_t index, std::string_view what, std::string_view in,
                             std::string_view out) {
    return "non-blank line " + std::to_string(index + 1) + ": " + std::string(what) +
           "\n  in:  \"" + Shown(in) + "\"\n  out: \"" + Shown(out) + "\"";
}

// One non-blank line and what Format made of it: indentation in front (spaces, a multiple of the
// indent size), then the code with its letters and strings as they were (a TAB outside a string
// and before a REM comment may become a space, a TAB inside one stays), then the comment as it
// was, TABs included, but for the pad: with comment standardisation, text after the apostrophe
// led by fewer spaces than the pad gets spaces up to it (none for an apostrophe inside a REM
// comment or with no text after it).
inline std::string CheckFormattedLine(std::size_t index, std::string_view in, std::string_view out,
                                      const FormatOptions& options) {
    const std::size_t indent = std::min(out.find_first_not_of(' '), out.size());
    const int size = std::max(options.IndentSize, 0);
    if (size == 0 ? indent != 0 : indent % static_cast<std::size_t>(size) != 0)
        return LineError(index, "indentation is not a multiple of the indent size", in, out);
    const std::string_view body = out.substr(indent);
    if (body.empty() || body.front() == '\t')
        return LineError(index, "indentation is not spaces in front of the text", in, out);

    const std::size_t inComment = FindCommentStart(in);
    const std::size_t outComment = FindCommentStart(body);
    const std::size_t rem = FindRemComment(in);
    const std::string_view inCode = in.substr(0, inComment);
    const std::string_view outCode = body.substr(0, outComment);
    if (inCode.size() != outCode.size())
        return LineError(index, "the code changed length", in, out);
    bool inString = false;
    for (std::size_t i = 0; i < inCode.size(); ++i) {
        const char a = inCode[i];
        const char b = outCode[i];
        if (a == '"') inString = !inString;
        if (a == '\t' && !inString && i < rem ? b != ' ' : a != b)
            return LineError(index, "the code changed", in, out);
    }
    if ((inComment == std::string_view::npos) != (outComment == std::string_view::npos))
        return LineError(index, "a comment appeared or went", in, out);
    if (inComment == std::string_view::npos) return {};

    const std::string_view inText = in.substr(inComment + 1);
    std::string_view outText = body.substr(outComment + 1);
    if (options.StdComment && rem == std::string_view::npos) {
        const std::size_t lead = std::min(inText.find_first_not_of(' '), inText.size());
        const auto pad = static_cast<std::size_t>(std::max(options.CommentPad, 0));
        const std::size_t added =
            lead < pad && lead < inText.size() && inText[lead] != '\t' ? pad - lead : 0;
        if (outText.substr(0, added) != std::string(added, ' '))
            return LineError(index, "the comment is not padded as set", in, out);
        outText.remove_prefix(std::min(added, outText.size()));
    }
    if (outText != inText) return LineError(index, "the comment text changed", in, out);
    return {};
}

// A text with a format-off region (marked, or a form designer's block): its lines are written as
// they stand, so the line checks below, which hold for formatted lines, do not apply to them (the
// format-off tests pin those lines).
inline bool HoldsFormatOffRegion(std::string_view text, std::string_view eol) {
    const auto lines = TrimmedLines(text, eol);
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return FindFormatOffMarker(line) == FormatOffMarker::Off ||
               FindFormsBlockLine(line) == FormsBlockLine::Begin;
    });
}

// The lines of a text's format-off regions (marked, or a form designer's block), as runs of
// lines in a row, each run joined with eol: the bytes each run must have in the result.
inline std::vector<std::string> FormatOffRuns(std::string_view text, std::string_view eol) {
    std::vector<std::string> runs;
    bool marked = false, forms = false, inRun = false;
    for (const LineSpan& span : SplitLineSpans(text)) {
        const std::string_view raw = text.substr(span.begin, span.end - span.begin);
        const std::string_view line = TrimLine(raw, IsLfOnly(eol));
        const bool inside = marked || forms;
        const FormatOffMarker marker = FindFormatOffMarker(line);
        const FormsBlockLine block = FindFormsBlockLine(line);
        marked = marked ? marker != FormatOffMarker::On : marker == FormatOffMarker::Off;
        forms = forms ? block != FormsBlockLine::End : block == FormsBlockLine::Begin;
        if (!inside && !marked && !forms) {
            inRun = false;
            continue;
        }
        if (inRun)
            runs.back().append(eol);
        else
            runs.emplace_back();
        runs.back().append(raw);
        inRun = true;
    }
    return runs;
}

// Every run of region lines stands in the result byte for byte, in order: no indentation, no
// blank line put in or taken out, no comment respaced.
inline std::string CheckFormatOffRunsAsTheyStand(std::string_view input, std::string_view output,
                                                 std::string_view eol) {
    std::size_t from = 0;
    for (const std::string& run : FormatOffRuns(input, eol)) {
        const std::size_t at = output.find(run, from);
        if (at == std::string_view::npos)
            return "a format-off region is not in the result as it stands: \"" + Shown(run) + "\"";
        from = at + run.size();
    }
    return {};
}

// Everything Format must hold between a text and its result, apart from stability (see
// CheckFormatIsStable). Returns what is wrong, or an empty text.
inline std::string CheckFormatResult(std::string_view input, std::string_view output,
                                     const FormatOptions& options, FormatMode mode,
                                     std::string_view eol) {
    if (!SameNonBlank(input, output)) return "more than white space changed";
    if (HoldsFormatOffRegion(input, eol)) return CheckFormatOffRunsAsTheyStand(input, output, eol);

    const auto in = TrimmedLines(input, eol);
    const auto out = RawLines(output);
    std::vector<std::string_view> inText, outText;
    for (const auto line : in)
        if (!line.empty()) inText.push_back(line);
    for (const auto line : out)
        if (!TrimLine(line, false).empty()) outText.push_back(line);
    if (inText.size() != outText.size())
        return "the number of non-blank lines changed: " + std::to_string(inText.size()) + " to " +
               std::to_string(outText.size());
    for (std::size_t i = 0; i < inText.size(); ++i)
        if (auto error = CheckFormattedLine(i, inText[i], outText[i], options); !error.empty())
            return error;

    if (output.empty()) return {};
    if (!JoinedWith(output, out, eol)) return "lines are not joined with the line ending";
    for (const auto line : out)
        if (!line.empty() && TrimLine(line, false).empty()) return "a blank line kept its blanks";
    if (mode == FormatMode::Document && out.front().empty())
        return "the document begins with a blank line";
    if (options.ManageBlankLines) {
        if (out.back().empty()) return "the text ends with a blank line";
        const std::size_t most =
            static_cast<std::size_t>(std::max({options.maxB, options.procB, 0}));
        std::size_t run = 0;
        for (const auto line : out) {
            run = line.empty() ? run + 1 : 0;
            if (run > most) return "a run of blank lines is longer than the settings allow";
        }
    } else {
        // Every line is written, blank lines as empty lines; a document loses its leading ones.
        std::size_t leading = 0;
        if (mode == FormatMode::Document)
            while (leading < in.size() && in[leading].empty()) ++leading;
        if (out.size() != in.size() - leading)
            return "the number of lines changed although blank lines are not managed";
    }
    return {};
}

// A range formatted in context is the same lines of a whole-document Format. Blank lines are kept
// (so the lines correspond, but for the leading blank lines a document loses), and the range is
// drawn from the text's size.
inline std::string CheckInContextIsWholeDocument(std::string_view text, FormatOptions options) {
    options.ManageBlankLines = false;
    const auto in = SplitLineSpans(text);
    std::string whole, range;
    std::size_t first = 0, last = 0, leading = 0;
    try {
        whole = FormatDocument(text, options);
        const std::size_t lines = whole.empty() ? 0 : SplitLineSpans(whole).size();
        leading = in.size() - lines;
        if (leading >= in.size()) return {};
        first = leading + text.size() % (in.size() - leading);
        last = first + (text.size() / 7) % (in.size() - first);
        range = FormatRangeInContext(text, in[first].begin, in[last].end, options);
    } catch (const std::length_error&) {
        return {}; // refused as too large
    }
    const auto out = SplitLineSpans(whole);
    const std::string_view expected(whole.data() + out[first - leading].begin,
                                    out[last - leading].end - out[first - leading].begin);
    if (range == expected) return {};
    return "lines " + std::to_string(first + 1) + " to " + std::to_string(last + 1) +
           " in context are \"" + Shown(range) + "\", in the whole document \"" + Shown(expected) +
           "\"";
}

// Formatting the result again changes nothing, unless the text is of the pinned unstable kind
// and its blank line is dropped (by the options, or as a trailing blank line).
inline std::string CheckFormatIsStable(std::string_view input, std::string_view output,
                                       const FormatOptions& options, FormatMode mode,
                                       std::string_view eol) {
    if (DropsEveryBlankLine(options) && HasBlankInsideContinuedStatement(input, eol)) return {};
    if (EndsInsideContinuedStatement(input, eol)) return {};
    const std::string again = FormatText(output, options, mode, eol);
    if (again == output) return {};
    const auto a = RawLines(output);
    const auto b = RawLines(again);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "formatting the result again changes line " + std::to_string(i + 1) + ": \"" +
           Shown(i < a.size() ? a[i] : "") + "\" became \"" + Shown(i < b.size() ? b[i] : "") +
           "\"";
}

inline bool IsBlankPlainLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Left-justify: the same lines, each without its leading spaces; nothing else changes.
inline std::string CheckLeftJustify(std::string_view input, std::string_view output,
                                    std::string_view eol) {
    if (!SameNonBlank(input, output)) return "more than white space changed";
    const auto in = RawLines(input);
    const auto out = RawLines(output);
    if (in.size() != out.size()) return "the number of lines changed";
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::string_view expected =
            in[i].substr(std::min(in[i].find_first_not_of(' '), in[i].size()));
        if (out[i] != expected)
            return LineError(i, "not the line without its leading spaces", in[i], out[i]);
    }
    if (!JoinedWith(output, out, eol)) return "lines are not joined with the line ending";
    if (LeftJustifyText(output, eol) != output) return "left-justifying again changes the text";
    return {};
}

// Blank removal: the lines that are not blank, in their order and unchanged; no result only when
// every line is blank.
inline std::string CheckRemoveBlanks(std::string_view input, const std::string* output,
                                     std::string_view eol) {
    std::vector<std::string_view> kept;
    for (const auto line : RawLines(input))
        if (!IsBlankPlainLine(line)) kept.push_back(line);
    if (!output) return kept.empty() ? std::string() : "lines were kept but there is no result";
    if (kept.empty()) return "every line is blank but there is a result";
    const auto out = RawLines(*output);
    if (out != kept) return "the result is not the lines that are not blank";
    if (!JoinedWith(*output, out, eol)) return "lines are not joined with the line ending";
    const auto again = RemoveBlankLines(*output, eol);
    if (!again || *again != *output) return "removing blank lines again changes the text";
    return {};
}

} // namespace properties
