#include "lsp/LongTexts.h"

#include "bytes/Utf8.h"
#include "lsp/JsonText.h"
#include "lsp/Parallel.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kLongText = std::size_t{64} << 10;
constexpr int kDeepest = 32;

struct Span {
    std::size_t begin, end; // of the string with its quotes
};

bool ReadText(std::string_view in, std::size_t& at, std::string* out);

// Walks a JSON text just far enough to know its strings' places and keys: the parse after it
// checks everything else.
class Walk {
  public:
    explicit Walk(std::string_view in) : in_(in) {}

    bool Run() {
        if (!Value(0, {})) return false;
        Space();
        return at_ == in_.size();
    }
    std::string_view Method() const { return method_; }
    const std::vector<Span>& Texts() const { return texts_; }

  private:
    void Space() {
        while (at_ < in_.size() &&
               (in_[at_] == ' ' || in_[at_] == '\t' || in_[at_] == '\n' || in_[at_] == '\r'))
            ++at_;
    }
    bool Take(char c) {
        Space();
        if (at_ >= in_.size() || in_[at_] != c) return false;
        ++at_;
        return true;
    }

    // The string at at_, its inside into inside.
    bool String(std::string_view& inside) {
        if (!Take('"')) return false;
        const std::size_t begin = at_;
        // Runs of plain bytes are skipped eight at a time; an escape takes the byte after it.
        for (;;) {
            at_ = JsonPlainRunEnd(in_, at_);
            if (at_ >= in_.size()) return false;
            const char c = in_[at_];
            if (c == '"') {
                inside = in_.substr(begin, at_ - begin);
                ++at_;
                return true;
            }
            at_ += c == '\\' ? 2 : 1;
        }
    }

    bool Value(int depth, std::string_view key) {
        Space();
        // Deeper than any message of the protocol: left to the parse, which takes any depth.
        if (at_ >= in_.size() || depth > kDeepest) return false;
        switch (in_[at_]) {
        case '{': return Object(depth + 1);
        case '[': return Array(depth + 1);
        case '"': {
            const std::size_t begin = at_;
            if (key == "text") {
                // Checked as it is walked, and decoded once the whole message is known to be
                // one whose texts are taken.
                ++at_;
                if (!ReadText(in_, at_, nullptr)) return false;
                ++at_;
                if (at_ - begin - 2 >= kLongText) texts_.push_back({begin, at_});
                return true;
            }
            std::string_view inside;
            if (!String(inside)) return false;
            if (depth == 1 && key == "method") method_ = inside;
            return true;
        }
        default:
            // A number or a literal: up to what ends it.
            while (at_ < in_.size() && !std::strchr(",]} \t\r\n", in_[at_])) ++at_;
            return true;
        }
    }

    bool Object(int depth) {
        ++at_;
        if (Take('}')) return true;
        do {
            std::string_view key;
            if (!String(key) || !Take(':') || !Value(depth, key)) return false;
        } while (Take(','));
        return Take('}');
    }

    bool Array(int depth) {
        ++at_;
        if (Take(']')) return true;
        do {
            if (!Value(depth, {})) return false;
        } while (Take(','));
        return Take(']');
    }

    std::string_view in_;
    std::size_t at_ = 0;
    std::string_view method_;
    std::vector<Span> texts_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at inside[at], or -1.
long Hex4(std::string_view inside, std::size_t at) {
    if (inside.size() - at < 4) return -1;
    long value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = HexDigit(inside[at + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Where decoded bytes go: onto a string, nowhere (the text is only checked), or over the
// encoded bytes themselves, which are never fewer.
struct ToString {
    std::string& text;
    void Put(char c) { text.push_back(c); }
    void Put(const char* bytes, std::size_t n) { text.append(bytes, n); }
    void Reserve(std::size_t n) { text.reserve(text.size() + n); }
};
struct ToNothing {
    void Put(char) {}
    void Put(const char*, std::size_t) {}
    void Reserve(std::size_t) {}
};
struct InPlace {
    char* at;
    void Put(char c) { *at++ = c; }
    void Put(const char* bytes, std::size_t n) {
        if (bytes != at) std::memmove(at, bytes, n);
        at += n;
    }
    void Reserve(std::size_t) {}
};

template <class Out> void AppendUtf8(Out& out, unsigned long code) {
    if (code < 0x80) {
        out.Put(char(code));
    } else if (code < 0x800) {
        out.Put(char(0xC0 | (code >> 6)));
        out.Put(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.Put(char(0xE0 | (code >> 12)));
        out.Put(char(0x80 | ((code >> 6) & 0x3F)));
        out.Put(char(0x80 | (code & 0x3F)));
    } else {
        out.Put(char(0xF0 | (code >> 18)));
        out.Put(char(0x80 | ((code >> 12) & 0x3F)));
        out.Put(char(0x80 | ((code >> 6) & 0x3F)));
        out.Put(char(0x80 | (code & 0x3F)));
    }
}

// The \u escape whose digits start at inside[i], a surrogate pair whole, onto out; i goes past it.
template <class Out> bool AppendUnicodeEscape(std::string_view inside, std::size_t& i, Out& out) {
    long code = Hex4(inside, i);
    if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
    i += 4;
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (inside.size() - i < 6 || inside[i] != '\\' || inside[i + 1] != 'u') return false;
        const long low = Hex4(inside, i + 2);
        if (low < 0xDC00 || low > 0xDFFF) return false;
        i += 6;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, static_cast<unsigned long>(code));
    return true;
}

// The escape at inside[i] (a backslash) onto out; i goes past it.
template <class Out> bool AppendEscape(std::string_view inside, std::size_t& i, Out& out) {
    if (i + 1 >= inside.size()) return false;
    const char escaped = inside[i + 1];
    i += 2;
    // A switch rather than a search: a document's text holds two escapes a line.
    char byte = 0;
    switch (escaped) {
    case 'n': byte = '\n'; break;
    case 'r': byte = '\r'; break;
    case 't': byte = '\t'; break;
    case '"': byte = '"'; break;
    case '\\': byte = '\\'; break;
    case '/': byte = '/'; break;
    case 'b': byte = '\b'; break;
    case 'f': byte = '\f'; break;
    case 'u': return AppendUnicodeEscape(inside, i, out);
    default: return false;
    }
    out.Put(byte);
    return true;
}

// How decoding a stretch of a string ended: at the quote that closes it, at the stretch's end,
// or at what a parser refuses.
enum class Ended { Quote, End, Bad };

// Decodes in from at onto out, up to the end of in or, with toQuote, up to the first quote that
// no escape takes in (at is left on it). A text that goes on past its first 64 KB gets the memory
// of the rest of in at once rather than grow into it.
template <class Out>
Ended DecodeUpTo(std::string_view in, std::size_t& at, bool toQuote, Out& out) {
    const std::size_t n = in.size(), from = at;
    bool reserved = false;
    while (at < n) {
        // A run of plain ASCII goes whole.
        const std::size_t run = at;
        at = JsonPlainRunEnd(in, at);
        if (!reserved && at - from >= kLongText) {
            out.Reserve(n - run);
            reserved = true;
        }
        out.Put(in.data() + run, at - run);
        if (at == n) break;
        const auto c = static_cast<unsigned char>(in[at]);
        if (c < 0x20) return Ended::Bad;
        if (c == '\\') {
            if (!AppendEscape(in, at, out)) return Ended::Bad;
            continue;
        }
        if (c == '"' && toQuote) return Ended::Quote;
        const std::size_t length = Utf8Length(in, at);
        if (length == 0) return Ended::Bad;
        out.Put(in.data() + at, length);
        at += length;
    }
    return Ended::End;
}

bool Decode(std::string_view in, std::size_t& at, bool toQuote, std::string& out) {
    ToString to{out};
    const Ended ended = DecodeUpTo(in, at, toQuote, to);
    return toQuote ? ended == Ended::Quote : ended == Ended::End;
}

// A string's first MB is read on the one thread; the rest of a longer one in stretches on
// several, of kFirstStretch, then twice that, and so on up to kLongestStretch: a stretch past the
// string's end is work thrown away, and the stretches held at once cost memory.
constexpr std::size_t kFirstStretch = std::size_t{1} << 20;
constexpr std::size_t kLongestStretch = std::size_t{32} << 20;
constexpr std::size_t kSmallestPiece = std::size_t{64} << 10;
// How far past a place a cut is looked for.
constexpr std::size_t kCutSearch = std::size_t{256} << 10;

// The first place at or after at, and before to, where the inside of a string can be cut: at
// the backslash of a \n escape, which no other escape holds and which splits no character. A
// backslash starts an escape when an even run of them stands before it. npos when there is none.
std::size_t CutAt(std::string_view in, std::size_t at, std::size_t to) {
    for (std::size_t i = at; i + 1 < to;) {
        const void* found = std::memchr(in.data() + i, '\\', to - 1 - i);
        if (!found) break;
        const std::size_t slash = std::size_t(static_cast<const char*>(found) - in.data());
        if (in[slash + 1] == 'n') {
            std::size_t before = slash;
            while (before > 0 && in[before - 1] == '\\') --before;
            if ((slash - before) % 2 == 0) return slash;
        }
        i = slash + 1;
    }
    return std::string_view::npos;
}

// The end of the piece of in that starts at from and is about bytes long: a cut, or the end of
// in when there is none near.
std::size_t PieceEnd(std::string_view in, std::size_t from, std::size_t bytes) {
    if (from + bytes >= in.size()) return in.size();
    const std::size_t cut = CutAt(in, from + bytes, std::min(in.size(), from + bytes + kCutSearch));
    return cut == std::string_view::npos ? in.size() : cut;
}

// Decodes in from at, up to the end of part, onto out, or only checks it without out.
Ended ReadPart(std::string_view part, std::size_t& at, std::string* out) {
    if (!out) {
        ToNothing nowhere;
        return DecodeUpTo(part, at, true, nowhere);
    }
    ToString to{*out};
    return DecodeUpTo(part, at, true, to);
}

// One stretch of a long string, from at, read in pieces at once, each from a cut on to the next
// cut or to the quote that closes the string. Taken in order, the first quote or refusal ends it,
// as on one thread; End when the string goes on past the stretch.
Ended ReadStretch(std::string_view in, std::size_t& at, std::size_t stretch, std::string* out) {
    struct Piece {
        std::size_t begin = 0, end = 0;
        std::string text;
        Ended ended = Ended::End;
    };
    const std::size_t pieceBytes = std::max(stretch / WorkerCount(), kSmallestPiece);
    std::vector<Piece> pieces;
    for (std::size_t from = at; from < in.size() && from < at + stretch;) {
        const std::size_t to = PieceEnd(in, from, pieceBytes);
        pieces.push_back({from, to, {}, Ended::End});
        from = to;
    }
    ParallelFor(pieces.size(), [&](std::size_t k) {
        Piece& piece = pieces[k];
        std::size_t from = piece.begin;
        piece.ended = ReadPart(in.substr(0, piece.end), from, out ? &piece.text : nullptr);
        piece.end = from;
    });
    for (Piece& piece : pieces) {
        if (out) out->append(piece.text);
        std::string().swap(piece.text);
        at = piece.end;
        if (piece.ended != Ended::End) return piece.ended;
    }
    return Ended::End;
}

// Reads the string whose inside starts at in[at], at left on its closing quote, its text onto
// out when there is one. The first stretch is read on this thread, the rest in stretches that
// double in size, each in pieces at once.
bool ReadText(std::string_view in, std::size_t& at, std::string* out) {
    const std::size_t first =
        in.size() - at < 2 * kFirstStretch
            ? std::string_view::npos
            : CutAt(in, at + kFirstStretch, std::min(in.size(), at + kFirstStretch + kCutSearch));
    Ended ended = ReadPart(first == std::string_view::npos ? in : in.substr(0, first), at, out);
    if (ended == Ended::End && at < in.size() && out) out->reserve(out->size() + (in.size() - at));
    for (std::size_t stretch = kFirstStretch; ended == Ended::End && at < in.size();) {
        stretch = std::min(2 * stretch, kLongestStretch);
        ended = ReadStretch(in, at, stretch, out);
    }
    return ended == Ended::Quote;
}

// The inside of a string of text, checked already, decoded over its own bytes in pieces at once
// and then moved up to the start of text, which becomes the decoded text.
void DecodeInPlace(std::string& text, std::size_t begin, std::size_t end) {
    std::string_view in(text);
    in = in.substr(0, end);
    struct Piece {
        std::size_t begin = 0, end = 0, decoded = 0;
    };
    std::vector<Piece> pieces;
    const std::size_t pieceBytes =
        std::max((end - begin) / (4 * WorkerCount()) + 1, kSmallestPiece);
    for (std::size_t from = begin; from < end;) {
        const std::size_t to = PieceEnd(in, from, pieceBytes);
        pieces.push_back({from, to, 0});
        from = to;
    }
    ParallelFor(pieces.size(), [&](std::size_t k) {
        Piece& piece = pieces[k];
        InPlace to{text.data() + piece.begin};
        std::size_t from = piece.begin;
        DecodeUpTo(in.substr(0, piece.end), from, false, to);
        piece.decoded = static_cast<std::size_t>(to.at - (text.data() + piece.begin));
    });
    std::size_t size = 0;
    for (const Piece& piece : pieces) {
        std::memmove(text.data() + size, text.data() + piece.begin, piece.decoded);
        size += piece.decoded;
    }
    text.resize(size);
}

} // namespace

std::optional<std::string> DecodeJsonString(std::string_view inside) {
    std::string out;
    out.reserve(inside.size());
    std::size_t at = 0;
    if (!Decode(inside, at, false, out)) return std::nullopt;
    return out;
}

std::optional<TakenTexts> TakeLongTexts(std::string_view body, std::string_view mark) {
    std::string copy(body);
    return TakeLongTextsFrom(copy, mark);
}

std::optional<TakenTexts> TakeLongTextsFrom(std::string& body, std::string_view mark) {
    Walk walk(body);
    if (!walk.Run() || walk.Texts().empty()) return std::nullopt;
    if (walk.Method() != "textDocument/didOpen" && walk.Method() != "textDocument/didChange")
        return std::nullopt;
    const std::vector<Span>& spans = walk.Texts();
    TakenTexts taken;
    std::size_t copied = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        taken.body.append(body, copied, spans[k].begin - copied);
        taken.body += '"';
        taken.body.append(mark);
        taken.body += std::to_string(k);
        taken.body += '"';
        copied = spans[k].end;
    }
    taken.body.append(body, copied);
    // The longest text is decoded over the message's own bytes, which then are that text: no
    // memory of its size is taken, nor its pages first touched; the others are decoded first.
    const auto longest =
        static_cast<std::size_t>(std::max_element(spans.begin(), spans.end(),
                                                  [](const Span& a, const Span& b) {
                                                      return a.end - a.begin < b.end - b.begin;
                                                  }) -
                                 spans.begin());
    taken.texts.resize(spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
        if (k == longest) continue;
        std::size_t at = spans[k].begin + 1;
        ReadText(body, at, &taken.texts[k]);
    }
    DecodeInPlace(body, spans[longest].begin + 1, spans[longest].end - 1);
    taken.texts[longest] = std::move(body);
    return taken;
}
