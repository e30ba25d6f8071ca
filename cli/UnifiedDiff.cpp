#include "cli/UnifiedDiff.h"

#include "cli/LineDiff.h"

#include "format/Format.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kContext = 3;

enum class Edit : char { Keep, Remove, Add };

// The edit script from a to b: common head and tail directly, dtl for the part in between.
std::vector<Edit> EditScript(const std::vector<std::string_view>& a,
                             const std::vector<std::string_view>& b) {
    const auto [head, tail] = FindCommonEnds(a, b);

    std::vector<Edit> script(head, Edit::Keep);
    const std::vector<std::string_view> middleA(a.begin() + head, a.end() - tail);
    const std::vector<std::string_view> middleB(b.begin() + head, b.end() - tail);
    if (middleA.empty() || middleB.empty()) {
        script.insert(script.end(), middleA.size(), Edit::Remove);
        script.insert(script.end(), middleB.size(), Edit::Add);
    } else {
        dtl::Diff<std::string_view> diff(middleA, middleB);
        diff.compose();
        for (const auto& [line, info] : diff.getSes().getSequence()) {
            (void)line;
            script.push_back(info.type == dtl::SES_COMMON   ? Edit::Keep
                             : info.type == dtl::SES_DELETE ? Edit::Remove
                                                            : Edit::Add);
        }
    }
    script.insert(script.end(), tail, Edit::Keep);

    // Within each run of changes, removed lines first, as diff prints them.
    for (auto run = script.begin(); run != script.end();) {
        if (*run == Edit::Keep) {
            ++run;
            continue;
        }
        const auto runEnd = std::find(run, script.end(), Edit::Keep);
        const auto removed = std::count(run, runEnd, Edit::Remove);
        std::fill(run, run + removed, Edit::Remove);
        std::fill(run + removed, runEnd, Edit::Add);
        run = runEnd;
    }
    return script;
}

void AppendRange(std::string& out, std::size_t start, std::size_t count) {
    // An empty range names the line before it, as diff and patch expect.
    out += std::to_string(count == 0 ? start : start + 1);
    if (count != 1) out += ',' + std::to_string(count);
}

void AppendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
}

} // namespace

std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after) {
    if (before == after) return {};
    const auto a = SplitKeepingBreaks(before);
    const auto b = SplitKeepingBreaks(after);
    const auto script = EditScript(a, b);

    std::string out = "--- " + std::string(path) + "\n+++ " + std::string(path) + "\n";
    // Positions in a and b of script[i], advanced while walking forward.
    std::size_t i = 0, ai = 0, bi = 0;
    auto step = [&](std::size_t to) {
        for (; i < to; ++i) {
            if (script[i] != Edit::Add) ++ai;
            if (script[i] != Edit::Remove) ++bi;
        }
    };
    const std::size_t n = script.size();
    while (true) {
        std::size_t change = i;
        while (change < n && script[change] == Edit::Keep) ++change;
        if (change == n) break;
        // The hunk runs on while the next change is at most two contexts of kept lines away.
        std::size_t end = change;
        for (;;) {
            while (end < n && script[end] != Edit::Keep) ++end;
            std::size_t next = end;
            while (next < n && script[next] == Edit::Keep) ++next;
            if (next < n && next - end <= 2 * kContext) {
                end = next;
                continue;
            }
            end = std::min(n, end + kContext);
            break;
        }
        step(change - std::min(kContext, change - i));
        const std::size_t startA = ai, startB = bi, first = i;
        std::size_t countA = 0, countB = 0;
        for (std::size_t k = first; k < end; ++k) {
            if (script[k] != Edit::Add) ++countA;
            if (script[k] != Edit::Remove) ++countB;
        }
        out += "@@ -";
        AppendRange(out, startA, countA);
        out += " +";
        AppendRange(out, startB, countB);
        out += " @@\n";
        for (std::size_t k = first, x = startA, y = startB; k < end; ++k) {
            if (script[k] == Edit::Add) {
                AppendLine(out, '+', b[y++]);
                continue;
            }
            AppendLine(out, script[k] == Edit::Keep ? ' ' : '-', a[x++]);
            if (script[k] == Edit::Keep) ++y;
        }
        step(end);
    }
    return out;
}
