// What one source file holds for the project index: the names it defines (the engine's outline
// of its blocks, and its DECLARE, equate, GLOBAL, top-level DIM and label lines) and its
// #INCLUDE lines, read once per text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct FileSymbol {
    std::string name;      // as written
    std::string key;       // NameKey(name)
    int kind = 0;          // the protocol's SymbolKind
    bool declare = false;  // a DECLARE line: the implementation, when there is one, comes first
    bool label = false;    // known only inside its procedure
    std::size_t line = 0;  // engine line of the definition, from 0
    std::size_t begin = 0; // the name's bytes in the file's text
    std::size_t end = 0;
    std::string container; // the named block it stands in, if any
    // For a label, the lines of the procedure it stands in (scopeFirst > scopeLast: none).
    std::size_t scopeFirst = 1;
    std::size_t scopeLast = 0;
};

// One part of an #INCLUDE argument: a string literal's text or a $equate's name as written.
struct IncludePart {
    std::string text;
    bool equate = false;
};

struct FileInclude {
    std::size_t line = 0;  // engine line
    std::size_t begin = 0; // the argument's bytes in the file's text (inside the quotes of a
    std::size_t end = 0;   // single literal)
    std::vector<IncludePart> parts;
};

// A $NAME = "text" equate, by key, which an #INCLUDE may name.
struct StringEquate {
    std::string key;
    std::string value;
};

struct FileSymbols {
    std::vector<FileSymbol> symbols;
    std::vector<FileInclude> includes;
    std::vector<StringEquate> stringEquates;
    // The lines of each procedure block, for the scope of labels, by first line.
    struct Span {
        std::size_t first = 0;
        std::size_t last = 0;
    };
    std::vector<Span> procedures;
    // The byte offset each engine line starts at.
    std::vector<std::size_t> lineStarts;

    // The procedure that holds engine line, or nullptr at the top level.
    const Span* ProcedureAt(std::size_t line) const;
    std::size_t LineOf(std::size_t offset) const;
    std::string_view LineText(std::string_view text, std::size_t line) const;
};

// The file's text as UTF-8.
FileSymbols ScanFile(std::string_view text);
