// The outline (document symbols and folding ranges) and the structure report must tell one story
// about the blocks of a text. Checked against what the line walk says each line does (opens,
// divides or closes a block of a kind), not against the block stack that both are read off.
// Shared by the engine tests and the fuzz target, so it uses no test framework.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/Comments.h"
#include "format/Format.h"
#include "format/LineWalk.h"
#include "format/Outline.h"
#include "format/Structure.h"

namespace properties {

namespace outline_detail {

// What the walk says of each line: the block steps of its statements in order (none for a blank
// line), the last line with text, and whether the rules met no misread and their level ends at 0.
struct WalkFacts {
    std::vector<std::vector<const BlockStep*>> steps;
    std::size_t lastLine = 0;
    bool levelBalanced = true;
};

inline WalkFacts Walk(std::string_view text) {
    const SourceLines lines(text, IsLfOnly(DocumentLineEnding(text)));
    FormatState state;
    LineWalk walk(lines, 0, state, FormatOptions{});
    WalkFacts facts;
    int level = 0;
    WalkedLine line;
    while (walk.Next(line)) {
        facts.steps.emplace_back();
        if (line.Blank()) continue;
        for (std::size_t k = 0; k < line.StepCount(); ++k)
            facts.steps.back().push_back(&line.Step(k));
        facts.lastLine = line.index;
        level = line.levelAfter;
        if (level < 0 || line.mended) facts.levelBalanced = false;
    }
    if (level != 0) facts.levelBalanced = false;
    return facts;
}

inline std::string Line(std::size_t index) {
    return "line " + std::to_string(index + 1);
}

inline bool Ends(const BlockStep* s) {
    return s && (s->role == BlockRole::Close || s->role == BlockRole::Middle);
}

// A step of the line that does what test asks.
template <class Test> bool AnyStep(const std::vector<const BlockStep*>& steps, Test test) {
    return std::any_of(steps.begin(), steps.end(), [&](const BlockStep* s) { return test(*s); });
}

// Ranges [first, last] in the order of their first lines: each lies inside every earlier one it
// starts in before its last line (a line of statements may end one block and open the next).
// Returns the first range that crosses another, or npos.
template <class Range> std::size_t FirstCrossing(const std::vector<Range>& ranges) {
    std::vector<std::size_t> around;
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        while (!around.empty() && ranges[around.back()].second <= ranges[r].first &&
               ranges[around.back()].second < ranges[r].second)
            around.pop_back();
        if (!around.empty() && ranges[r].second > ranges[around.back()].second) return r;
        around.push_back(r);
    }
    return std::string_view::npos;
}

// One mismatch as a report names it: the line (from 0), a tag, and a second line where the
// message names one (the closer of a block left open, the procedure one starts in).
struct Named {
    std::size_t line;
    char what; // 'n' nothing open, 'l' left open, 'e' open at the end, 'p' procedure inside one,
               // 'h' open where a header starts
    std::size_t other;
    auto operator<=>(const Named&) const = default;
};

// The line number after marker in message, from 0; npos when it is not there.
inline std::size_t LineAfter(std::string_view message, std::string_view marker) {
    const std::size_t at = message.rfind(marker);
    if (at == std::string_view::npos) return std::string_view::npos;
    std::size_t n = 0;
    for (std::size_t i = at + marker.size();
         i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i)
        n = n * 10 + static_cast<std::size_t>(message[i] - '0');
    return n - 1;
}

inline std::string_view Describe(char what) {
    switch (what) {
    case 'n': return "closes nothing open";
    case 'l': return "left open";
    case 'e': return "open at the end";
    case 'h': return "open where a header starts";
    default: return "procedure inside another";
    }
}

inline Named Parse(const StructureReport& report) {
    const std::string message = ReportMessage(report);
    const std::string_view m = message;
    const std::size_t line = report.line - 1;
    if (m.find(" closes nothing the formatter saw open") != std::string_view::npos ||
        m.find(" block the formatter saw open") != std::string_view::npos)
        return {line, 'n', 0};
    if (m.find(" is still open at the end of the text") != std::string_view::npos)
        return {line, 'e', 0};
    const std::size_t belongs = m.find(", which belongs to the ");
    if (belongs != std::string_view::npos)
        return {line, 'l', LineAfter(m.substr(0, belongs), " of line ")};
    const std::size_t where = m.find(" is still open where the ");
    if (where != std::string_view::npos)
        return {line, 'h', LineAfter(m.substr(where), " of line ")};
    if (m.find(" starts inside the ") != std::string_view::npos)
        return {line, 'p', LineAfter(m.substr(0, m.find(", which")), " of line ")};
    return {line, '?', 0};
}

} // namespace outline_detail

// Every block of the outline opens on a line whose step opens its kind and ends where that block
// is ended: on its own closer, on the line before the closer or divider of a block around it that
// ends it, or on the last line; the blocks and their folding ranges (to the line before the
// closer) nest; at every closer or divider the innermost block around it is of its kind, or no
// block of its kind is open and the structure report says so; and the report names exactly the
// blocks that did not end on their own closer.
inline std::string CheckOutlineMatchesStructure(std::string_view text) {
    using namespace outline_detail;
    const WalkFacts facts = Walk(text);
    const Outline outline = BuildOutline(text);
    const auto& blocks = outline.blocks;
    const auto& steps = facts.steps;
    std::vector<Named> expected;

    std::vector<std::pair<std::size_t, std::size_t>> spans, folds;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const OutlineBlock& block = blocks[b];
        const std::string at = std::string(block.keyword) + " of " + Line(block.first);
        if (block.last < block.first || block.last > facts.lastLine || block.first >= steps.size())
            return at + " spans up to " + Line(block.last) + ", outside the text";
        const auto opens = [&](const BlockStep& s) {
            return s.kind == block.kind && s.name == block.keyword &&
                   (s.role == BlockRole::Open || s.role == BlockRole::Declare);
        };
        if (!AnyStep(steps[block.first], opens)) return at + ": no line opens it there";
        const bool declared = AnyStep(steps[block.first], [&](const BlockStep& s) {
            return opens(s) && s.role == BlockRole::Declare;
        });
        if (b > 0 && block.first < blocks[b - 1].first) return at + " is out of order";
        if (declared) {
            if (!block.closed || block.last != block.first) return at + " spans lines";
        } else if (block.closed) {
            const bool closer = AnyStep(steps[block.last], [&](const BlockStep& s) {
                return s.role == BlockRole::Close && s.kind == block.kind;
            });
            if (!closer)
                return at + " is closed at " + Line(block.last) + ", which holds no closer";
        } else if (block.last == facts.lastLine && !block.endedOnLast) {
            expected.push_back({block.first, 'e', 0});
        } else {
            // Ended by a step after it: on the next line, or on its own last line by a statement
            // after the one it stands in.
            const auto isHeader = [](const BlockStep& s) {
                return s.role == BlockRole::Open && IsFrameKind(s.kind) &&
                       s.kind != BlockKind::CondIf;
            };
            const auto endsAround = [&](std::size_t by) {
                std::size_t outer = block.parent;
                const auto endsOuter = [&](std::size_t o) {
                    const auto ends = [&](const BlockStep& s) {
                        return Ends(&s) && s.kind == blocks[o].kind;
                    };
                    if (!block.endedOnLast) return !steps[by].empty() && ends(*steps[by][0]);
                    return AnyStep(steps[by], ends);
                };
                while (outer != OutlineBlock::kNoParent &&
                       !(endsOuter(outer) && blocks[outer].last >= by))
                    outer = blocks[outer].parent;
                return outer;
            };
            // On the next line the first step ends it; on its own last line a later one does.
            const std::size_t by = block.endedOnLast ? block.last : block.last + 1;
            std::size_t outer = endsAround(by);
            // On the next line its first step ends it. On its own last line: the first step
            // after its opener (on its first line) or from the start of that line which ends
            // blocks, a header or a closer or divider of a block around it; the blocks inside it
            // still open there, and those that open after it on that line, close first
            // (`#IF : #ENDIF : CLASS`).
            bool byHeader = !block.endedOnLast && !steps[by].empty() && isHeader(*steps[by][0]);
            if (block.endedOnLast) {
                std::size_t k = 0;
                std::vector<BlockKind> inner;
                if (block.first == by) {
                    // The blocks that open on a line open in the order of its steps: it follows
                    // as many steps opening its kind as blocks of its kind opened there before it.
                    std::size_t before = 0;
                    for (std::size_t o = b; o > 0 && blocks[o - 1].first == block.first; --o)
                        if (blocks[o - 1].kind == block.kind &&
                            blocks[o - 1].keyword == block.keyword)
                            ++before;
                    for (std::size_t seen = 0; k < steps[by].size(); ++k)
                        if (opens(*steps[by][k]) && seen++ == before) break;
                    ++k;
                } else {
                    for (std::size_t o = b + 1; o < blocks.size() && blocks[o].first < by; ++o) {
                        std::size_t up = blocks[o].parent;
                        while (up != OutlineBlock::kNoParent && up > b) up = blocks[up].parent;
                        if (up == b && blocks[o].last >= by) inner.push_back(blocks[o].kind);
                    }
                }
                for (; k < steps[by].size(); ++k) {
                    const BlockStep& s = *steps[by][k];
                    if (isHeader(s)) {
                        // It ends the block unless the block and all around it may hold it
                        // (METHOD in a CLASS); then it ends only what inside may not.
                        bool holds = HeaderEncloses(block.kind, s.kind);
                        for (std::size_t o = block.parent; holds && o != OutlineBlock::kNoParent;
                             o = blocks[o].parent)
                            holds = HeaderEncloses(blocks[o].kind, s.kind);
                        if (!holds) {
                            byHeader = true;
                            break;
                        }
                        std::size_t keep = 0;
                        while (keep < inner.size() && HeaderEncloses(inner[keep], s.kind)) ++keep;
                        inner.resize(keep);
                    }
                    if (s.role == BlockRole::Open) {
                        inner.push_back(s.kind);
                        continue;
                    }
                    // A closer or divider of a block inside it ends what is open inside that.
                    if (const auto in = std::find(inner.rbegin(), inner.rend(), s.kind);
                        in != inner.rend()) {
                        inner.resize(static_cast<std::size_t>(inner.rend() - in) -
                                     (s.role == BlockRole::Close ? 1 : 0));
                        continue;
                    }
                    // Its own divider (#ELSEIF of its #IF) ends the blocks inside it, not it.
                    if (s.role == BlockRole::Middle && s.kind == block.kind) {
                        inner.clear();
                        continue;
                    }
                    // The step that ends it names the block around it that it ends.
                    std::size_t around = block.parent;
                    while (around != OutlineBlock::kNoParent &&
                           !(Ends(&s) && s.kind == blocks[around].kind))
                        around = blocks[around].parent;
                    if (around != OutlineBlock::kNoParent) {
                        outer = around;
                        break;
                    }
                }
            }
            if (byHeader) {
                // The procedure it was is named at the header.
                if (IsProcedure(block.kind))
                    expected.push_back({by, 'p', block.first});
                else
                    expected.push_back({block.first, 'h', by});
            } else if (outer == OutlineBlock::kNoParent) {
                return at + " ends at " + Line(block.last) + " but no step there ends it";
            } else if (blocks[outer].kind != BlockKind::Macro) {
                expected.push_back({block.first, 'l', by});
            }
        }
        if (block.parent != OutlineBlock::kNoParent && block.parent >= b)
            return at + " stands in a block that opens after it";
        if (!declared && IsProcedure(block.kind)) {
            std::size_t outer = block.parent;
            while (outer != OutlineBlock::kNoParent && !IsProcedure(blocks[outer].kind))
                outer = blocks[outer].parent;
            if (outer != OutlineBlock::kNoParent)
                return at + " is listed inside the procedure of " + Line(blocks[outer].first);
        }
        spans.push_back({block.first, block.last});
        // A folding range runs to the line before the closer, or to the last line it spans.
        const std::size_t end =
            (block.closed || block.endedOnLast) && block.last > 0 ? block.last - 1 : block.last;
        if (end > block.first) folds.push_back({block.first, end});
    }
    if (const std::size_t r = FirstCrossing(spans); r != std::string_view::npos)
        return "the block of " + Line(spans[r].first) + " crosses a block around it";
    if (const std::size_t r = FirstCrossing(folds); r != std::string_view::npos)
        return "the folding range of " + Line(folds[r].first) + " crosses one around it";

    // The blocks around each line, innermost last: at a closer or divider the innermost is of its
    // kind, or none is.
    std::vector<std::size_t> around;
    std::size_t next = 0;
    for (std::size_t line = 0; line < steps.size(); ++line) {
        while (!around.empty() && blocks[around.back()].last < line) around.pop_back();
        for (const BlockStep* step : steps[line]) {
            if (step->role == BlockRole::Open || step->role == BlockRole::Declare) {
                if (next >= blocks.size() || blocks[next].first != line)
                    return step->name + " of " + Line(line) + " opens no block of the outline";
                // A header ends the blocks open around it from the first that may not hold it.
                if (step->role == BlockRole::Open && IsFrameKind(step->kind) &&
                    step->kind != BlockKind::CondIf) {
                    std::size_t at = 0;
                    while (at < around.size() &&
                           HeaderEncloses(blocks[around[at]].kind, step->kind))
                        ++at;
                    for (std::size_t k = at; k < around.size(); ++k)
                        if (blocks[around[k]].closed || blocks[around[k]].last != line)
                            return step->name + " of " + Line(line) + " leaves the " +
                                   std::string(blocks[around[k]].keyword) + " of " +
                                   Line(blocks[around[k]].first) + " open around it";
                    around.resize(at);
                }
                // Its parent, under which its symbol is listed, is the innermost block around it.
                const std::size_t parent = around.empty() ? OutlineBlock::kNoParent : around.back();
                if (blocks[next].parent != parent)
                    return std::string(blocks[next].keyword) + " of " + Line(line) +
                           " is listed under a block that is not the innermost around it";
                // A one-line declaration holds nothing: what follows on its line is not in it.
                if (step->role == BlockRole::Open) around.push_back(next);
                ++next;
                continue;
            }
            if (!Ends(step)) continue;
            const bool open = std::any_of(around.begin(), around.end(), [&](std::size_t b) {
                return blocks[b].kind == step->kind && blocks[b].last >= line;
            });
            const std::string at = step->name + " of " + Line(line);
            if (!open) {
                const bool inMacro = std::any_of(around.begin(), around.end(), [&](std::size_t b) {
                    return blocks[b].kind == BlockKind::Macro && blocks[b].last >= line;
                });
                if (!inMacro) expected.push_back({line, 'n', 0});
                continue;
            }
            // Blocks this step ends: the ones that stop before its line, and the ones that stop
            // on it because an earlier statement of the line took a step.
            const auto endedHere = [&](const OutlineBlock& b) {
                return b.last < line ||
                       (!b.closed && b.endedOnLast && b.last == line && b.kind != step->kind);
            };
            while (endedHere(blocks[around.back()])) around.pop_back();
            const OutlineBlock& inner = blocks[around.back()];
            if (inner.kind != step->kind)
                return at + " leaves the " + std::string(inner.keyword) + " of " +
                       Line(inner.first) + " open inside its block";
            if (step->role == BlockRole::Close) {
                if (!inner.closed || inner.last != line)
                    return at + " does not end the " + std::string(inner.keyword) + " of " +
                           Line(inner.first);
                around.pop_back();
            }
        }
    }

    // The report: nothing when the rules' level balances; otherwise every mismatch, as found.
    std::vector<Named> reported;
    for (const StructureReport& report : ReportStructure(text)) {
        if (report.line == 0) return "a report names line 0: " + ReportMessage(report);
        reported.push_back(Parse(report));
        if (reported.back().what == '?')
            return "a report of unknown form: " + ReportMessage(report);
    }
    if (reported.empty() && !expected.empty() && facts.levelBalanced) return {};
    std::sort(expected.begin(), expected.end());
    std::sort(reported.begin(), reported.end());
    if (expected == reported) return {};
    std::vector<Named> missing, extra;
    std::set_difference(expected.begin(), expected.end(), reported.begin(), reported.end(),
                        std::back_inserter(missing));
    std::set_difference(reported.begin(), reported.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    if (!missing.empty())
        return "the report leaves out \"" + std::string(Describe(missing[0].what)) + "\" of " +
               Line(missing[0].line) + " that the outline shows";
    return "the report names \"" + std::string(Describe(extra[0].what)) + "\" of " +
           Line(extra[0].line) + " that the outline does not show";
}

// The line before its comment: an apostrophe outside a string, or a REM comment.
inline std::string_view BeforeComment(std::string_view line) {
    bool inString = false;
    std::size_t end = line.size();
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (line[k] == '"') inString = !inString;
        if (line[k] == '\'' && !inString) {
            end = k;
            break;
        }
    }
    return line.substr(0, std::min(end, FindRemComment(line)));
}

// The structure report a whole-document Format makes from its own walk (the window's) is the
// report of its result read afresh (the language server's, for the formatted text).
// Whether a line whose code ends in the continuation mark " _" (blanks, CR and a comment after it
// aside; "(_", "=_" and ":_" too) is followed by a line of blanks only.
inline bool ContinuedLineBeforeABlankLine(std::string_view text) {
    bool continued = false;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        const std::size_t last = line.find_last_not_of(" \t\r");
        if (last == std::string_view::npos) {
            if (continued) return true;
        } else {
            line = BeforeComment(line.substr(0, last + 1));
            line = line.substr(0, line.find_last_not_of(" \t") + 1);
            // "(", "=" and ":" stand apart in the test text, so "DO(_" is continued too.
            continued = line == "_" || line.ends_with(" _") || line.ends_with("\t_") ||
                        line.ends_with("(_") || line.ends_with("=_") || line.ends_with(":_");
        }
        start = end + 1;
    }
    return false;
}

inline std::string CheckPassReportIsResultReport(std::string_view text,
                                                 const FormatOptions& options,
                                                 std::string_view eol) {
    StructureListener listener;
    const std::string result = FormatText(text, options, FormatMode::Document, eol, &listener);
    const std::vector<StructureReport> pass = listener.Take();
    // The report follows the walk that placed the lines. A continued line followed by a blank
    // line the pass drops is read by that walk as the end of its statement, while the result
    // read afresh joins it to the next line (the kind CheckFormatIsStable allows to move): there
    // the two reports may differ.
    if (ContinuedLineBeforeABlankLine(text)) return {};
    const std::vector<StructureReport> fresh = ReportStructure(result);
    for (std::size_t k = 0; k < std::max(pass.size(), fresh.size()); ++k) {
        const std::string a = k < pass.size() ? ReportMessage(pass[k]) : "nothing";
        const std::string b = k < fresh.size() ? ReportMessage(fresh[k]) : "nothing";
        if (a != b || (k < pass.size() && k < fresh.size() && pass[k].line != fresh[k].line))
            return "report " + std::to_string(k + 1) + " of the pass: " + a +
                   "; of its result: " + b;
    }
    return {};
}

} // namespace properties
