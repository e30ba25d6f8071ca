/*
 * Decodes the term into code points through Qt, maps the case of each on its own and writes the
 * pattern as UTF-8; the search asks HasNonAscii first whether it needs one.
 */
#include "search/CaselessPattern.h"

#include <QList>
#include <QString>

namespace {

void AppendUtf8(std::string& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

bool HasNonAscii(std::string_view term) {
    // Where char is signed, bytes from 0x80 up are negative, hence the cast.
    for (const char c : term)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

std::string CaselessPattern(std::string_view term) {
    const QString text = QString::fromUtf8(term.data(), static_cast<qsizetype>(term.size()));
    std::string pattern;
    const QList<uint> characters = text.toUcs4();
    for (const uint c : characters) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        const QString upper = one.toUpper();
        const QString lower = one.toLower();
        // A class matches one character, so a mapping that changes the length is left out: ß
        // uppercases to SS and stands for itself.
        if (upper != lower && upper.size() == one.size() && lower.size() == one.size()) {
            pattern += '[';
            AppendUtf8(pattern, lower);
            AppendUtf8(pattern, upper);
            pattern += ']';
        } else if (c < 0x80 && std::string_view("^$\\.*+?()[]{}|/").find(static_cast<char>(c)) !=
                                   std::string_view::npos) {
            // Without the bound, the cast would cut U+4E2A to 0x2A, an asterisk.
            pattern += '\\';
            pattern += static_cast<char>(c);
        } else {
            AppendUtf8(pattern, one);
        }
    }
    return pattern;
}
