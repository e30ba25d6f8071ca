#include "cli/Arguments.h"
#include "fileio/Win32Text.h"

#include <windows.h>

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The program's name from line[i]: quotes only group, backslashes are plain characters.
std::wstring ProgramName(std::wstring_view line, std::size_t& i) {
    std::wstring word;
    bool quoted = false;
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i)
        if (line[i] == L'"')
            quoted = !quoted;
        else
            word += line[i];
    return word;
}

// Backslashes at line[i] and what follows them inside the word being read.
void TakeBackslashes(std::wstring_view line, std::size_t& i, bool& quoted, std::wstring& word) {
    std::size_t backslashes = 0;
    while (i < line.size() && line[i] == L'\\') {
        ++backslashes;
        ++i;
    }
    if (i == line.size() || line[i] != L'"') {
        word.append(backslashes, L'\\');
        return;
    }
    word.append(backslashes / 2, L'\\');
    if (backslashes % 2 == 1) {
        word += L'"';
    } else if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
        word += L'"';
        ++i;
    } else {
        quoted = !quoted;
    }
    ++i;
}

// One argument from line[i], i not at a blank.
std::wstring Argument(std::wstring_view line, std::size_t& i) {
    std::wstring word;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
        if (line[i] == L'\\' || line[i] == L'"')
            TakeBackslashes(line, i, quoted, word);
        else
            word += line[i++];
    }
    return word;
}

// The command line split as the C runtime splits it (CommandLineToArgvW lives in shell32, which
// the program does not otherwise need): blanks separate outside quotes; 2n backslashes before a
// quote are n backslashes and the quote opens or closes, 2n+1 are n and a literal quote; "" inside
// quotes is a literal quote. The program name ends at the first blank outside quotes.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
    std::size_t i = 0;
    std::vector<std::wstring> words{ProgramName(line, i)};
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return words;
        words.push_back(Argument(line, i));
    }
}

} // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments;
    bool first = true;
    for (const std::wstring& word : SplitCommandLine(GetCommandLineW())) {
        std::string argument = Utf8OfWide(word);
        if (first) {
            first = false;
            arguments.push_back(std::move(argument));
            continue;
        }
        for (std::string& name : ExpandWildcards(argument)) arguments.push_back(std::move(name));
    }
    return arguments;
}
