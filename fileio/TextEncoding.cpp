/*
 * Tells UTF-8 from Windows-1252 and converts both ways. AnsiToUtf8 measures with Utf8SizeOfAnsi,
 * allocates once and has WriteAnsiAsUtf8 fill the string; both passes read the same 256-entry
 * table, so size and output agree. The other way, Utf8ToAnsi decodes one sequence at a time with
 * SequenceAt and finds its byte with ByteOfCharacter, the inverse of CharacterOfByte.
 */
#include "fileio/TextEncoding.h"

#include "bytes/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The characters of the bytes 0x80-0x9F; the undefined ones keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80-0x9F the byte's number is the character's: 0xE9 is U+00E9, while 0x80 goes through
// the table to U+20AC.
char32_t CharacterOfByte(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
}

// The UTF-8 of every byte's character, at most three bytes each.
struct Utf8Bytes {
    unsigned char length = 0;
    std::array<char, 3> bytes{};
};

// Six bits go into each continuation byte and the rest into the lead byte: U+20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const std::array<Utf8Bytes, 256>& ByteTable() {
    // Built on the first call. The language runs this initialiser once even when several threads
    // arrive together, as they may when a text is converted in parts.
    static const std::array<Utf8Bytes, 256> table = [] {
        std::array<Utf8Bytes, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string utf8;
            AppendUtf8(utf8, CharacterOfByte(static_cast<unsigned char>(b)));
            t[b].length = static_cast<unsigned char>(utf8.size());
            for (std::size_t i = 0; i < utf8.size(); ++i) t[b].bytes[i] = utf8[i];
        }
        return t;
    }();
    return table;
}

// The byte of a character, or -1 when Windows-1252 has none.
int ByteOfCharacter(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // What is left has a byte only if the table lists it: U+20AC gives 0x80 and U+0081 gives 0x81,
    // but U+0080 is not listed and gives -1.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// The well-formed UTF-8 sequence at text[i] (i < size): its length and character, or length 0
// when the bytes there start none.
struct Sequence {
    std::size_t length = 0;
    char32_t character = 0;
};

Sequence SequenceAt(std::string_view text, std::size_t i) {
    const std::size_t length = Utf8Length(text, i);
    if (length == 0) return {};
    // The lead byte's payload bits, then six from each continuation byte.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // For E2 82 AC the lead leaves 2, the next byte makes it 0x82 and the last 0x20AC.
    char32_t c = static_cast<unsigned char>(text[i]) & kLeadBits[length];
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {length, c};
}

} // namespace

const char* EncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "ANSI";
}

bool IsUtf8WithMultiByte(std::string_view bytes) {
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const Sequence s = SequenceAt(bytes, i);
        // One malformed sequence decides against UTF-8, however many good ones came before it.
        if (s.length == 0) return false;
        multiByte = true;
        i += s.length;
    }
    return multiByte;
}

FileEncoding DetectEncoding(std::string_view bytes) {
    // Tested first because the mark is itself a well-formed multi-byte sequence: the next test
    // would accept it and report no mark. A file with the mark counts as UTF-8 even if the rest is
    // malformed.
    if (bytes.starts_with(kUtf8ByteOrderMark)) return {TextEncoding::Utf8, true};
    if (IsUtf8WithMultiByte(bytes)) return {TextEncoding::Utf8, false};
    return {TextEncoding::Ansi, false};
}

namespace {

// ASCII stands for itself: eight bytes without one from 0x80 on go at once, and only the others
// are looked up.
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t WordAt(std::string_view bytes, std::size_t at) {
    std::uint64_t w;
    // Copied rather than read through a cast pointer, as the position need not be aligned for a
    // 64-bit read. The caller makes sure that eight bytes remain.
    std::memcpy(&w, bytes.data() + at, sizeof w);
    return w;
}

} // namespace

// Adds up the table's lengths: the bytes 61 80 E9 need 1 + 3 + 2 = 6.
std::size_t Utf8SizeOfAnsi(std::string_view bytes) {
    const auto& table = ByteTable();
    const std::size_t n = bytes.size();
    std::size_t size = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        // The mask is the same in each byte, so the machine's byte order does not matter.
        if (!(WordAt(bytes, i) & kHighBits)) {
            size += 8;
            continue;
        }
        for (std::size_t k = i; k < i + 8; ++k)
            size += table[static_cast<unsigned char>(bytes[k])].length;
    }
    for (; i < n; ++i) size += table[static_cast<unsigned char>(bytes[i])].length;
    return size;
}

// The buffer must have room for Utf8SizeOfAnsi(bytes) bytes; nothing here checks it.
void WriteAnsiAsUtf8(std::string_view bytes, char* to) {
    const auto& table = ByteTable();
    const std::size_t n = bytes.size();
    const auto one = [&](std::size_t at) {
        const Utf8Bytes& u = table[static_cast<unsigned char>(bytes[at])];
        to[0] = u.bytes[0];
        // Writes no more than the character's own length. Three bytes every time would run past
        // the end of the buffer after a short last character, or into the neighbouring part when
        // parts are converted at once.
        if (u.length > 1) to[1] = u.bytes[1];
        if (u.length > 2) to[2] = u.bytes[2];
        to += u.length;
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t w = WordAt(bytes, i);
        if (!(w & kHighBits)) {
            std::memcpy(to, &w, sizeof w);
            to += 8;
            continue;
        }
        for (std::size_t k = i; k < i + 8; ++k) one(k);
    }
    for (; i < n; ++i) one(i);
}

std::string AnsiToUtf8(std::string_view bytes) {
    std::string out(Utf8SizeOfAnsi(bytes), '\0');
    WriteAnsiAsUtf8(bytes, out.data());
    return out;
}

std::optional<Unencodable> Utf8ToAnsi(std::string_view text, std::string& ansi) {
    // Never longer than the text: every character takes at least one byte of it.
    ansi.assign(text.size(), '\0');
    std::size_t out = 0;
    // Cuts the string to the bytes really written; both ways out need it, or zero bytes would
    // trail the result.
    const auto finish = [&] { ansi.resize(out); };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ansi[out++] = static_cast<char>(lead);
            ++i;
            continue;
        }
        const Sequence s = SequenceAt(text, i);
        // -1 stands for both a malformed sequence and a character without a byte; the report below
        // tells them apart by the length.
        const int byte = s.length == 0 ? -1 : ByteOfCharacter(s.character);
        if (byte < 0) {
            finish();
            // i still points at the lead byte. For "a", U+20AC, U+03A9 the result holds 61 80 and
            // the offset is 1 + 3 = 4.
            return Unencodable{i, s.length == 0 ? U'\uFFFD' : s.character};
        }
        ansi[out++] = static_cast<char>(byte);
        i += s.length;
    }
    finish();
    return std::nullopt;
}

std::string Utf8Of(char32_t character) {
    std::string out;
    AppendUtf8(out, character);
    return out;
}
