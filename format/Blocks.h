// The block kinds the indentation rules open and close, as the structure report names them.
#pragma once

#include <string>
#include <string_view>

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
    None,   // opens and closes nothing (one-line forms included)
    Open,   // opens a block of its kind
    Middle, // divides a block of its kind: ELSE, CASE, CATCH, #ELSEIF
    Close,  // closes a block of its kind
};

struct BlockStep {
    BlockKind kind = BlockKind::None;
    BlockRole role = BlockRole::None;
    std::string name; // the keyword as a programmer writes it: "END IF", "NEXT", "#IF"
};

// A block kind a procedure is: SUB, FUNCTION, METHOD, PROPERTY, FASTPROC and MACRO.
bool IsProcedure(BlockKind kind);

// The opener's keyword of a kind: "IF", "FOR", "#IF", "FUNCTION".
std::string_view OpenerName(BlockKind kind);
