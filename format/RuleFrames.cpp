#include "format/RuleFrames.h"

#include <algorithm>

namespace {

using K = BlockKind;

// The context flags as the open frames make them; used once frames were dropped or closed
// together, when the flags the lines set no longer tell.
void FlagsFromFrames(FormatState& state) {
    state.inDeclBlock = state.inClass = state.interfaceDecl = false;
    for (const OpenFrame& frame : state.frames) {
        switch (frame.kind) {
        case K::Type:
        case K::Union:
        case K::Enum: state.inDeclBlock = true; break;
        case K::Class: state.inClass = true; break;
        case K::Interface: state.interfaceDecl = !state.inClass; break;
        default: break;
        }
    }
}

// Drops the frames from at on; #IF frames take their branch records with them.
void DropFrames(FormatState& state, std::size_t at) {
    for (std::size_t k = at; k < state.frames.size(); ++k)
        if (state.frames[k].kind == K::CondIf && !state.conds.empty()) state.conds.pop_back();
    state.frames.resize(at);
}

RuleContext Snapshot(const FormatState& state) {
    return {state.level,         state.inDeclBlock, state.inClass,
            state.interfaceDecl, state.inPrefix,    state.frames};
}

void Restore(FormatState& state, const RuleContext& context) {
    state.level = context.level;
    state.inDeclBlock = context.inDeclBlock;
    state.inClass = context.inClass;
    state.interfaceDecl = context.interfaceDecl;
    state.inPrefix = context.inPrefix;
    state.frames = context.frames;
}

} // namespace

void StartHeader(FormatState& state, BlockKind kind) {
    // What may hold it must hold it all the way out: an #IF inside a procedure left open does not.
    std::size_t at = 0;
    while (at < state.frames.size() && HeaderEncloses(state.frames[at].kind, kind)) ++at;
    const int base = at > 0 ? state.frames[at - 1].level + 1 : 0;
    if (at == state.frames.size() && state.level <= base) return;
    state.mended = true;
    DropFrames(state, at);
    state.level = std::min(state.level, base);
    FlagsFromFrames(state);
}

void PushFrame(FormatState& state, BlockKind kind, int level) {
    state.frames.push_back({kind, level});
    if (kind == K::CondIf) state.conds.push_back({Snapshot(state), {}, false, level});
}

bool CloseFrame(FormatState& state, BlockKind kind) {
    std::size_t at = state.frames.size();
    while (at > 0 && state.frames[at - 1].kind != kind) --at;
    if (at == 0) return false;
    const int level = state.frames[at - 1].level;
    const bool inner = at != state.frames.size();
    // A MACRO may hold half a block: its END MACRO closes what it opened, and that is no misread.
    if ((inner || state.level != level + 1) && kind != K::Macro) state.mended = true;
    DropFrames(state, at - 1);
    state.level = level;
    state.inPrefix = false; // a PREFIX block left open ends with what it stood in
    if (inner) FlagsFromFrames(state);
    return true;
}

bool InMacro(const FormatState& state) {
    for (std::size_t at = state.frames.size(); at-- > 0;)
        if (state.frames[at].kind != K::CondIf) return state.frames[at].kind == K::Macro;
    return false;
}

int LevelFloor(const FormatState& state) {
    for (std::size_t at = state.frames.size(); at-- > 0;)
        if (state.frames[at].kind != K::CondIf) return state.frames[at].level + 1;
    return 0;
}

bool DivideBranches(FormatState& state) {
    if (state.conds.empty()) return false;
    CondBranches& branches = state.conds.back();
    if (!branches.divided) branches.firstEnd = Snapshot(state);
    branches.divided = true;
    Restore(state, branches.atIf);
    return true;
}

bool EndBranches(FormatState& state, int& lineLevel) {
    if (state.conds.empty()) return false;
    const CondBranches branches = std::move(state.conds.back());
    state.conds.pop_back();
    if (branches.divided) Restore(state, branches.firstEnd);
    // The frames the branch left open go on around the #IF's place, a level out.
    const auto frame = std::find_if(state.frames.rbegin(), state.frames.rend(),
                                    [](const OpenFrame& f) { return f.kind == K::CondIf; });
    if (frame != state.frames.rend()) {
        const auto at = std::prev(frame.base());
        // Only those that stood deeper than the #IF: a branch may have closed blocks around it.
        for (auto inner = std::next(at); inner != state.frames.end(); ++inner)
            if (inner->level > at->level) --inner->level;
        state.frames.erase(at);
    }
    const int after = std::max(state.level - 1, LevelFloor(state));
    lineLevel = std::min(branches.ifLevel, after);
    state.level = after;
    return true;
}
