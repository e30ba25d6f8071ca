// The block kinds the indentation rules open and close, as the structure report names them, and
// what each kind is: the traits beside the rule table (IndentRules.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

enum class BlockKind {
    None,
    Macro,
    Type,
    Union,
    Sub,
    Function,
    Enum,
    Prefix,
    AsmData,
    FastProc,
    If,
    CondIf, // #IF
    For,
    Do,
    While,
    Select,
    Try,
    Class,
    Interface,
    Property,
    Method,
};

// What a line does to the block it stands in.
enum class BlockRole {
    None,    // opens and closes nothing (one-line blocks included)
    Open,    // opens a block of its kind
    Middle,  // divides a block of its kind: ELSE, CASE, CATCH, #ELSEIF; closes what is open inside
    Close,   // closes a block of its kind
    Declare, // a one-line header that opens nothing but names something: a one-line MACRO, a
             // METHOD or PROPERTY of a declaration-only INTERFACE
};

struct BlockStep {
    BlockKind kind = BlockKind::None;
    BlockRole role = BlockRole::None;
    std::string name; // the keyword as a programmer writes it: "END IF", "NEXT", "#IF"
};

// How an outline lists a kind, numbered as the language server protocol numbers symbol kinds.
enum class SymbolKind {
    None = 0,
    Class = 5,
    Method = 6,
    Property = 7,
    Enum = 10,
    Interface = 11,
    Function = 12,
    Struct = 23
};

struct BlockTraits {
    std::string_view opener; // the opener's keyword: "IF", "FOR", "#IF", "FUNCTION"
    bool named = false;      // its header names it: SUB Main, TYPE Point
    bool procedure = false;  // a body of code that no other procedure may stand in
    SymbolKind symbol = SymbolKind::None;
};

const BlockTraits& TraitsOf(BlockKind kind);

// A block kind a procedure is: SUB, FUNCTION, METHOD, PROPERTY, FASTPROC and MACRO.
inline bool IsProcedure(BlockKind kind) {
    return TraitsOf(kind).procedure;
}

// The opener's keyword of a kind: "IF", "FOR", "#IF", "FUNCTION".
inline std::string_view OpenerName(BlockKind kind) {
    return TraitsOf(kind).opener;
}

// The blocks a level stands in that hold no other of their kind: SUB, FUNCTION, METHOD, PROPERTY,
// FASTPROC, MACRO, CLASS, INTERFACE, TYPE, UNION, ENUM, and #IF. Inline: the rules ask it of
// every statement they place.
constexpr bool IsFrameKind(BlockKind kind) {
    using K = BlockKind;
    switch (kind) {
    case K::Macro:
    case K::Type:
    case K::Union:
    case K::Sub:
    case K::Function:
    case K::Enum:
    case K::FastProc:
    case K::CondIf:
    case K::Class:
    case K::Interface:
    case K::Property:
    case K::Method: return true;
    default: return false;
    }
}

// Whether a header of kind (a frame kind) may stand inside an open block of kind outer: anything
// in an #IF, a METHOD or PROPERTY in a CLASS or INTERFACE, an INTERFACE in a CLASS. Any other
// header ends the blocks still open around it.
bool HeaderEncloses(BlockKind outer, BlockKind kind);

// The words that stand before the name in a header: CALLBACK, FUNCTION, CLASS, METHOD, GET ...
bool IsHeaderWord(std::string_view word);

// Where the name stands in the code of a header line (bytes of line): the first word that is no
// header word; {0, 0} when there is none.
std::pair<std::size_t, std::size_t> HeaderName(std::string_view line);
