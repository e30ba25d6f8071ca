// One look at the bytes of a line: where it ends, its trimmed text, its comment apostrophe and
// whether its code holds a TAB or a colon, instead of a search for the break, a trim and a sweep
// for the comment each going over the line again. Most lines hold none of the bytes looked for
// but their break, so the bytes are tested sixteen at a time where the machine allows.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "format/Format.h"
#include "format/Lines.h"
#include "format/TestText.h"

// The facts of one line as the walk takes them.
struct ScannedLine {
    LineSpan span;
    std::string_view text;                             // trimmed as SourceLines::Text trims
    std::size_t commentStart = std::string_view::npos; // the comment apostrophe in text, or npos
    bool tabInCode = false;                            // a TAB stands in text before its comment
    bool colonInCode = false;                          // a colon stands in text before its comment
};

namespace line_scan {

// What the scan carries while it looks for the line's break.
struct Marks {
    bool inString = false;
    bool tab = false;                             // a TAB before the comment (trailing ones too)
    bool colon = false;                           // a colon before the comment
    std::size_t comment = std::string_view::npos; // the apostrophe's place in the text's bytes
    std::size_t lf = std::string_view::npos;      // the break's place
};

inline bool IsMarked(char c) {
    return c == '\n' || c == '"' || c == '\'' || c == ':' || c == '\t';
}

// Takes the marked byte c at at; true when the scan has met the break or the comment.
inline bool Take(Marks& m, char c, std::size_t at) {
    switch (c) {
    case '\n': m.lf = at; return true;
    case '"': m.inString = !m.inString; return false;
    case '\'':
        if (m.inString) return false;
        m.comment = at;
        return true;
    case ':': m.colon = true; return false;
    default: m.tab = true; return false;
    }
}

// Marks over bytes[from, end of bytes) until the break or the comment.
inline void Scan(std::string_view bytes, std::size_t from, Marks& m) {
    const char* const p = bytes.data();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i colon = _mm_set1_epi8(':');
    const __m128i tab = _mm_set1_epi8('\t');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, quote)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, apostrophe), _mm_cmpeq_epi8(v, colon)),
                         _mm_cmpeq_epi8(v, tab)));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0;
             mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (Take(m, p[at], at)) return;
        }
    }
#endif
    for (; i < bytes.size(); ++i)
        if (IsMarked(p[i]) && Take(m, p[i], i)) return;
}

// Where the blanks that start at b end: sixteen bytes at a time, as most lines of a program are
// indented.
inline std::size_t SkipBlanks(std::string_view bytes, std::size_t b) {
    const char* const p = bytes.data();
#if defined(__SSE2__)
    for (; b + 16 <= bytes.size(); b += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b));
        const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                           _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
        const auto text = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xffffu;
        if (text != 0) return b + static_cast<std::size_t>(__builtin_ctz(text));
    }
#endif
    while (b < bytes.size() && IsBlankByte(p[b])) ++b;
    return b;
}

inline bool IsTrimmedAtEnd(char c, bool lfOnly) {
    return IsBlankByte(c) || (lfOnly && c == '\r');
}

} // namespace line_scan

// The line of bytes that starts at pos (a break is CR LF or a lone LF), trimmed as TrimLine trims
// it, with its comment apostrophe found as FindCommentStart finds it.
inline ScannedLine ScanLine(std::string_view bytes, std::size_t pos, bool lfOnly) {
    using namespace line_scan;
    const char* const p = bytes.data();
    std::size_t b = SkipBlanks(bytes, pos);
    Marks m;
    Scan(bytes, b, m);
    if (m.comment != std::string_view::npos) {
        const void* lf = std::memchr(p + m.comment, '\n', bytes.size() - m.comment);
        m.lf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - p)
                  : std::string_view::npos;
    }
    ScannedLine line;
    if (m.lf == std::string_view::npos)
        line.span = {pos, bytes.size(), bytes.size()};
    else
        line.span = {pos, m.lf > pos && p[m.lf - 1] == '\r' ? m.lf - 1 : m.lf, m.lf + 1};
    std::size_t e = line.span.end;
    while (e > b && IsTrimmedAtEnd(p[e - 1], lfOnly)) --e;
    if (b > e) b = e;
    line.text = bytes.substr(b, e - b);
    const std::size_t codeEnd = m.comment == std::string_view::npos ? e : m.comment;
    if (m.comment != std::string_view::npos) line.commentStart = m.comment - b;
    line.colonInCode = m.colon;
    // A TAB among the blanks the trim took off is not in the text.
    line.tabInCode = m.tab && b < codeEnd && std::memchr(p + b, '\t', codeEnd - b) != nullptr;
    return line;
}

// The code of a scanned line: its text before the comment, without the blanks before that.
inline std::string_view CodeOf(const ScannedLine& line) {
    std::string_view code = line.text.substr(0, line.commentStart);
    while (!code.empty() && IsBlankByte(code.back())) code.remove_suffix(1);
    return code;
}

// The test text of a scanned line of bytes, built into buffer: TestTextBuffer::Build of its
// text, in the one loop over its code that BuildCode makes.
inline std::string_view BuildTestText(TestTextBuffer& buffer, const ScannedLine& line,
                                      std::string_view bytes) {
    const std::string_view code = CodeOf(line);
    return buffer.BuildCode(code,
                            static_cast<std::size_t>(bytes.data() + bytes.size() - code.data()));
}
