#include "format/TestText.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "format/FormatState.h"
#include "format/Lines.h"

std::size_t FindCommentStart(std::string_view line) {
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            inString = !inString;
        } else if (c == '\'' && !inString) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string_view TrimComment(std::string_view line) {
    const std::size_t apostrophe = FindCommentStart(line);
    if (apostrophe == std::string_view::npos) return line;
    std::size_t end = apostrophe;
    while (end > 0 && line[end - 1] == ' ') --end;
    return line.substr(0, end);
}

namespace {

// What the test-text sweep does with each byte.
enum ByteClass : unsigned char { Ordinary, Blank, Quote, Apostrophe, Spaced };

struct ByteTables {
    ByteClass cls[256];
    char lower[256];
    char same[256];
    ByteTables() {
        for (int c = 0; c < 256; ++c) {
            cls[c] = Ordinary;
            lower[c] = LowerAscii(static_cast<char>(c));
            same[c] = static_cast<char>(c);
        }
        for (const unsigned char c : {' ', '\t'}) cls[c] = Blank;
        cls[static_cast<unsigned char>('"')] = Quote;
        cls[static_cast<unsigned char>('\'')] = Apostrophe;
        for (const unsigned char c : {'(', '=', ':'}) cls[c] = Spaced;
    }
};

const ByteTables kBytes;

// What the sweep carries from one chunk of a line to the next.
struct Sweep {
    bool pendingSpace = false;
    bool inString = false;
    bool sawTab = false;
    std::size_t comment = std::string_view::npos;
    const char* lowerOf = kBytes.same;
};

// Words and blank runs are taken whole: one branch per byte inside them, and only the byte that
// ends a run is a surprise. Each starts at line[i] and stops at to.
inline char* CopyWord(std::string_view line, std::size_t& i, std::size_t to, char* w,
                      const char* lowerOf) {
    auto u = static_cast<unsigned char>(line[i]);
    do {
        *w++ = lowerOf[u];
        if (++i == to) break;
        u = static_cast<unsigned char>(line[i]);
    } while (kBytes.cls[u] == Ordinary);
    return w;
}

inline void SkipBlanks(std::string_view line, std::size_t& i, std::size_t to, bool& sawTab) {
    auto u = static_cast<unsigned char>(line[i]);
    do {
        sawTab |= u == '\t';
        if (++i == to) break;
        u = static_cast<unsigned char>(line[i]);
    } while (kBytes.cls[u] == Blank);
}

// Sweeps line[from, to) into the buffer at w (begin is the buffer's start), up to a comment
// apostrophe; returns the end of what it wrote. The state is worked on in a copy: the bytes
// written through w could alias it, which would keep it out of registers.
char* SweepChunk(std::string_view line, std::size_t from, std::size_t to, char* begin, char* w,
                 Sweep& sweep) {
    Sweep s = sweep;
    for (std::size_t i = from; i < to;) {
        const auto u = static_cast<unsigned char>(line[i]);
        const ByteClass cls = kBytes.cls[u];
        if (cls == Blank) {
            s.pendingSpace = true;
            SkipBlanks(line, i, to, s.sawTab);
            continue;
        }
        if (cls == Apostrophe && !s.inString) {
            s.comment = i;
            break;
        }
        if (cls == Spaced) {
            if (w != begin) *w++ = ' ';
            *w++ = static_cast<char>(u);
            s.pendingSpace = true;
            ++i;
            continue;
        }
        if (s.pendingSpace && w != begin) *w++ = ' ';
        s.pendingSpace = false;
        if (cls == Ordinary) {
            w = CopyWord(line, i, to, w, s.lowerOf);
            continue;
        }
        if (cls == Quote) s.inString = !s.inString;
        *w++ = static_cast<char>(u);
        ++i;
    }
    sweep = s;
    return w;
}

} // namespace

std::string_view TestTextBuffer::Build(std::string_view line, bool lower, std::size_t* commentStart,
                                       bool* tabInCode) {
    // One sweep finds the comment and does the work of: space out "(", "=" and ":", collapse
    // runs of spaces and tabs, trim, and append the final space. Each byte writes at most three,
    // so the buffer grows a chunk at a time: a huge line costs about its own size, not three.
    constexpr std::size_t kChunk = 4096;
    std::size_t length = 0;
    Sweep sweep;
    sweep.lowerOf = lower ? kBytes.lower : kBytes.same;
    condensed_ = false;
    innerWords_ = 0;
    middleNotLabel_ = false;
    middleQuotes_ = false;
    for (std::size_t from = 0; from < line.size() && sweep.comment == std::string_view::npos;
         from += kChunk) {
        const std::size_t to = std::min(line.size(), from + kChunk);
        if (bytes_.size() < length + 3 * (to - from) + 1)
            bytes_.resize(length + 3 * (to - from) + 1);
        char* const begin = bytes_.data();
        length = static_cast<std::size_t>(SweepChunk(line, from, to, begin, begin + length, sweep) -
                                          begin);
        if (length > condenseFrom_) length = Condense(length);
    }
    if (condensed_) length = InsertSummary(length);
    if (bytes_.size() < length + 1) bytes_.resize(length + 1);
    bytes_[length++] = ' ';
    size_ = length;
    if (commentStart) *commentStart = sweep.comment;
    if (tabInCode) *tabInCode = sweep.sawTab;
    return View();
}

namespace {

// What the loop over a line's code does with each byte: quotes and apostrophes (in code they stand
// in strings) are copied as the bytes of words are.
enum CodeClass : unsigned char { Word, CodeBlank, CodeSpaced };

struct CodeTable {
    CodeClass cls[256];
    CodeTable() {
        for (int c = 0; c < 256; ++c)
            cls[c] = kBytes.cls[c] == Blank    ? CodeBlank
                     : kBytes.cls[c] == Spaced ? CodeSpaced
                                               : Word;
    }
};

const CodeTable kCode;

#if defined(__SSE2__)
// The bytes at at lower-cased and written at w, sixteen at once (the buffer keeps room for them
// past what is written); left is how many bytes of code stand at at. Returns how many of the
// sixteen the test text takes as they stand: bytes of words, and a single space between two words
// (the test text's own separator). A TAB, a spaced byte, or a space not directly followed by a
// word byte ends the run (the last of the sixteen, whose follower is not seen, included).
inline std::size_t WordsRun(const char* at, std::size_t left, char* w) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto eq = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const auto space = static_cast<unsigned>(_mm_movemask_epi8(eq(' ')));
    const auto others = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(eq('\t'), eq('(')), _mm_or_si128(eq('='), eq(':')))));
    // Bytes past the code are no word bytes: a space before them is no separator.
    const unsigned inCode = left < 16 ? (1u << left) - 1 : 0xffffu;
    const unsigned words = ~(space | others) & inCode;
    const unsigned stop = others | (space & ~(words >> 1)) | ~inCode;
    // A-Z: signed compares, so bytes from 0x80 up, negative here, stay as they are.
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w),
                     _mm_add_epi8(v, _mm_and_si128(upper, _mm_set1_epi8('a' - 'A'))));
    return stop == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(stop));
}
#endif

// Copies the word of code at i, lower-cased, to w, and the words after it while a single space
// stands between them; returns where the copy ended. Read sixteen bytes at once while sixteen
// bytes may be read: one branch per run of words instead of one per byte.
inline std::size_t CopyCodeWords(std::string_view code, std::size_t i, std::size_t readable,
                                 char*& w) {
#if defined(__SSE2__)
    while (i + 16 <= readable) {
        const std::size_t run = WordsRun(code.data() + i, code.size() - i, w);
        w += run;
        i += run;
        if (run < 16) return i;
    }
#else
    (void)readable;
#endif
    for (; i < code.size(); ++i) {
        const auto u = static_cast<unsigned char>(code[i]);
        if (kCode.cls[u] != Word) break;
        *w++ = kBytes.lower[u];
    }
    return i;
}

} // namespace

std::string_view TestTextBuffer::BuildCode(std::string_view code, std::size_t readable) {
    // Each byte writes at most two (a space before it), and the final space one more; a word
    // written sixteen bytes at a time writes up to sixteen past it.
    constexpr std::size_t kRunRoom = 16;
    if (2 * code.size() + 1 > condenseFrom_) return Build(code, true);
    if (bytes_.size() < 2 * code.size() + 1 + kRunRoom)
        bytes_.resize(2 * code.size() + 1 + kRunRoom);
    char* const begin = bytes_.data();
    char* w = begin;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < code.size();) {
        const auto u = static_cast<unsigned char>(code[i]);
        const CodeClass cls = kCode.cls[u];
        if (cls == CodeBlank) {
            pendingSpace = true;
            ++i;
            continue;
        }
        if (cls == CodeSpaced) {
            if (w != begin) *w++ = ' ';
            *w++ = static_cast<char>(u);
            pendingSpace = true;
            ++i;
            continue;
        }
        if (pendingSpace && w != begin) *w++ = ' ';
        pendingSpace = false;
        i = CopyCodeWords(code, i, readable, w);
    }
    *w++ = ' ';
    size_ = static_cast<std::size_t>(w - begin);
    return View();
}

std::size_t TestTextBuffer::Condense(std::size_t length) {
    char* const text = bytes_.data();
    const std::size_t dropTo = length - kCondensedEnd;
    // Words that start in the middle; on the first call also those of the first end, which are
    // there anyway. After a call the first end is followed by bytes that did not follow it in
    // the line, so no word is looked for across that seam.
    for (std::size_t pos = condensed_ ? kCondensedEnd : 0; pos < dropTo; ++pos)
        for (std::size_t k = 0; k < std::size(kInnerWords); ++k) {
            const std::string_view word = kInnerWords[k];
            if (text[pos] == word[0] && SameBytes(text + pos, word.data(), word.size()))
                innerWords_ |= 1u << k;
        }
    for (std::size_t pos = kCondensedEnd; pos < dropTo && !middleNotLabel_; ++pos)
        middleNotLabel_ = !IsLabelByte(text[pos]);
    // Whether the ends stand inside a string, so that a colon there splits statements alike.
    middleQuotes_ ^= std::count(text + kCondensedEnd, text + dropTo, '"') % 2 != 0;
    std::copy(text + dropTo, text + length, text + kCondensedEnd);
    condensed_ = true;
    return 2 * kCondensedEnd;
}

std::size_t TestTextBuffer::InsertSummary(std::size_t length) {
    std::string summary = "_";
    for (std::size_t k = 0; k < std::size(kInnerWords); ++k)
        if (innerWords_ & (1u << k)) summary.append(kInnerWords[k]).append("_");
    if (middleNotLabel_) summary.append("._");
    if (middleQuotes_) summary.append("\"");
    if (bytes_.size() < length + summary.size()) bytes_.resize(length + summary.size());
    char* const text = bytes_.data();
    std::copy_backward(text + kCondensedEnd, text + length, text + length + summary.size());
    std::copy(summary.begin(), summary.end(), text + kCondensedEnd);
    return length + summary.size();
}

std::string NormalizeLine(std::string_view lowerLine) {
    TestTextBuffer buffer;
    return std::string(buffer.Build(lowerLine, false));
}
