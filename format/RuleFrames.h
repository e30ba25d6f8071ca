// The frames of the indentation rules: the procedures, containers and #IF blocks a level stands
// in. They keep a misread line from reaching past its procedure: a header starts at the level of
// what encloses it, an END closes what was left open inside it, and a closer never takes the
// level below the body it stands in. Each branch of an #IF starts from the context at its #IF.
#pragma once

#include "format/Blocks.h"
#include "format/FormatState.h"

// Before a header of kind is placed: blocks left open inside what encloses it are dropped and
// the level goes back to that enclosure's body.
void StartHeader(FormatState& state, BlockKind kind);

// After an opener of a frame kind whose line stood at level.
void PushFrame(FormatState& state, BlockKind kind, int level);

// The END of a frame kind: the level goes back to the level of its header and every frame inside
// it closes. False when no frame of kind is open.
bool CloseFrame(FormatState& state, BlockKind kind);

// Whether the innermost procedure or container is a MACRO, which may hold half a block.
bool InMacro(const FormatState& state);

// The lowest level a closer may bring the level to: the body of the innermost procedure or
// container, or 0.
int LevelFloor(const FormatState& state);

// At an #ELSEIF or #ELSE: the branch starts from the context after its #IF. False when no #IF is
// open.
bool DivideBranches(FormatState& state);

// At an #ENDIF: the context the first branch left goes on, without the #IF's own level; sets
// lineLevel to the #ENDIF's own. False when no #IF is open.
bool EndBranches(FormatState& state, int& lineLevel);
