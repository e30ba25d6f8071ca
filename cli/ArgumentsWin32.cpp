#include "cli/Arguments.h"
#include "fileio/Win32Text.h"

#include <windows.h>

namespace {

// The command line split as the C runtime splits it (CommandLineToArgvW lives in shell32, which
// the program does not otherwise need): blanks separate outside quotes; 2n backslashes before a
// quote are n backslashes and the quote opens or closes, 2n+1 are n and a literal quote; "" inside
// quotes is a literal quote. The program name ends at the first blank outside quotes.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> words;
    std::size_t i = 0;
    std::wstring word;
    bool quoted = false;
    for (; i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t')); ++i)
        if (line[i] == L'"')
            quoted = !quoted;
        else
            word += line[i];
    words.push_back(std::move(word));
    for (;;) {
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i == line.size()) return words;
        word.clear();
        quoted = false;
        while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == L'\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == L'"') {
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
                continue;
            }
            word.append(backslashes, L'\\');
            if (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t')))
                word += line[i++];
        }
        words.push_back(std::move(word));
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
