#include "editor/SciAutoIndent.h"

#include "format/Emitter.h"
#include "format/Format.h"
#include "format/LineWalk.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <string>

using Sci = QsciScintillaBase;

namespace {

// How far up the context for the rules is looked for.
constexpr sptr_t kMostContextLines = 2000;

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::size_t Lead(std::string_view line) {
    const std::size_t text = line.find_first_not_of(' ');
    return text == std::string_view::npos ? line.size() : text;
}

std::string LineText(SciHandle hSci, sptr_t line) {
    const sptr_t start = SCI_PositionFromLine(hSci, line);
    const sptr_t end = SCI_GetLineEndPosition(hSci, line);
    const std::string_view all = SCI_GetTextView(hSci);
    return std::string(
        all.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

sptr_t Indentation(SciHandle hSci, sptr_t line) {
    return SCI_Send(hSci, Sci::SCI_GETLINEINDENTATION, static_cast<uptr_t>(line));
}

// The nearest line with text above line, or -1.
sptr_t LineAbove(SciHandle hSci, sptr_t line) {
    for (sptr_t l = line - 1; l >= 0 && l >= line - kMostContextLines; --l)
        if (!Blank(LineText(hSci, l))) return l;
    return -1;
}

// What the rules' step of a line's first statement is, as the pass tells its listener.
class StepOfLine : public PassListener {
  public:
    void Line(const WalkedLine& line, std::size_t) override {
        if (!line.Blank() && line.StepCount() > 0) role = line.Step(0).role;
    }
    BlockRole role = BlockRole::None;
};

// Whether the rules take line for a closer or a divider (END IF, NEXT, ELSE, CASE ...).
bool ClosesOrDivides(std::string_view line) {
    StepOfLine step;
    FormatText(line, FormatOptions{}, FormatMode::Selection, "\n", &step);
    return step.role == BlockRole::Close || step.role == BlockRole::Middle;
}

// The change the rules give line against the line with text above it (last), read with the
// context from the nearest line above that starts in column 0 and closes nothing, where the rules
// are at level 0.
int ChangeAgainst(SciHandle hSci, sptr_t last, std::string_view line, int indentSize) {
    std::vector<std::string> texts;
    for (sptr_t l = last; l >= 0 && l > last - kMostContextLines; --l) {
        std::string text = LineText(hSci, l);
        if (Blank(text)) continue;
        const bool levelZero = text[0] != ' ' && text[0] != '\t' && !ClosesOrDivides(text);
        texts.push_back(std::move(text));
        if (levelZero) break;
    }
    std::reverse(texts.begin(), texts.end());
    const std::vector<std::string_view> above(texts.begin(), texts.end());
    return RuleIndentChange(above, line, indentSize);
}

void SetIndentation(SciHandle hSci, sptr_t line, sptr_t columns) {
    SCI_Send(hSci, Sci::SCI_SETLINEINDENTATION, static_cast<uptr_t>(line),
             std::max<sptr_t>(columns, 0));
}

// Moves line out to where the rules put it against the line above, when that is further out.
void OutdentCloser(SciHandle hSci, sptr_t line, int indentSize) {
    const std::string text = LineText(hSci, line);
    if (Blank(text) || !ClosesOrDivides(text)) return;
    const sptr_t above = LineAbove(hSci, line);
    if (above < 0) return;
    const int change = ChangeAgainst(hSci, above, text, indentSize);
    const sptr_t wanted = Indentation(hSci, above) + change;
    if (wanted < Indentation(hSci, line)) {
        const sptr_t caret = SCI_GetCurrentPos(hSci);
        const sptr_t before = Indentation(hSci, line);
        SetIndentation(hSci, line, wanted);
        // The caret keeps its place in the line's text.
        if (SCI_LineFromPosition(hSci, caret) == line) {
            const sptr_t moved = caret - (before - std::max<sptr_t>(wanted, 0));
            SCI_SetSel(hSci, moved, moved);
        }
    }
}

// Whether the text before the caret in its line is only one or two words and the blank just
// typed: a closer's words have just been completed.
bool FirstWordsJustTyped(std::string_view beforeCaret) {
    const std::size_t start = beforeCaret.find_first_not_of(" \t");
    if (start == std::string_view::npos || beforeCaret.size() < 2) return false;
    const std::string_view words = beforeCaret.substr(start, beforeCaret.size() - start - 1);
    if (words.empty() || words.back() == ' ') return false;
    return std::count(words.begin(), words.end(), ' ') <= 1;
}

} // namespace

int RuleIndentChange(const std::vector<std::string_view>& above, std::string_view line,
                     int indentSize) {
    std::string text;
    std::size_t lines = 0;
    for (const std::string_view l : above) {
        if (Blank(l)) continue;
        text.append(l);
        text += '\n';
        ++lines;
    }
    if (lines == 0 || Blank(line)) return 0;
    text.append(line);
    FormatOptions options;
    options.IndentSize = std::max(indentSize, 1);
    options.ManageBlankLines = false;
    options.StdComment = false;
    const std::string out = FormatText(text, options, FormatMode::Selection, "\n");
    // The last two lines of the result: the line above and the line.
    const std::size_t lastBreak = out.rfind('\n');
    if (lastBreak == std::string::npos || lastBreak == 0) return 0;
    const std::size_t previousBreak = out.rfind('\n', lastBreak - 1);
    const std::size_t previousStart = previousBreak == std::string::npos ? 0 : previousBreak + 1;
    const std::string_view result(out);
    const auto previous = result.substr(previousStart, lastBreak - previousStart);
    const auto last = result.substr(lastBreak + 1);
    return static_cast<int>(Lead(last)) - static_cast<int>(Lead(previous));
}

void SCI_AutoIndentAfter(SciHandle hSci, int ch, int indentSize) {
    if (hSci == nullptr) return;
    const sptr_t caret = SCI_GetCurrentPos(hSci);
    const sptr_t line = SCI_LineFromPosition(hSci, caret);
    const bool newLine = ch == '\n' || (ch == '\r' && SCI_GetEOLMode(hSci) == Sci::SC_EOL_CR);
    if (newLine) {
        if (line == 0) return;
        OutdentCloser(hSci, line - 1, indentSize);
        const sptr_t above = LineAbove(hSci, line);
        if (above < 0) return;
        // An ordinary statement stands for the line still to be typed.
        const int change = ChangeAgainst(hSci, above, "x = 0", indentSize);
        const sptr_t columns = std::max<sptr_t>(Indentation(hSci, above) + std::max(change, 0), 0);
        if (!Blank(LineText(hSci, line))) return; // Enter in the middle of a line keeps its text
        SetIndentation(hSci, line, columns);
        const sptr_t at = SCI_Send(hSci, Sci::SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line));
        SCI_SetSel(hSci, at, at);
        return;
    }
    if (ch != ' ') return;
    const std::string text = LineText(hSci, line);
    const auto column = static_cast<std::size_t>(caret - SCI_PositionFromLine(hSci, line));
    if (!FirstWordsJustTyped(std::string_view(text).substr(0, column))) return;
    OutdentCloser(hSci, line, indentSize);
}
