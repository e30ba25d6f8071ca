// The state of one Format pass.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "format/Blocks.h"
#include "format/FormatOff.h"
#include "format/Lines.h"
#include "format/TestText.h"

// The text of a pass seen as lines, walked forward by position so that no list of lines is
// built for the whole document.
class SourceLines {
  public:
    SourceLines(std::string_view text, bool lfOnly) : text_(text), lfOnly_(lfOnly) {}

    LineSpan At(std::size_t pos) const { return LineAt(text_, pos); }
    // A line is followed by another exactly when it ends with a break.
    static bool HasNext(const LineSpan& span) { return span.next != span.end; }
    // A line trimmed as the pass trims it (in an LF document CR bytes at its end go, between
    // blanks too), so that a look-ahead sees each line as the pass will see it.
    std::string_view Text(const LineSpan& span) const {
        return TrimLine(text_.substr(span.begin, span.end - span.begin), lfOnly_);
    }
    bool LfOnly() const { return lfOnly_; }
    // The whole text.
    std::string_view Bytes() const { return text_; }
    // A line exactly as it stands in the text, without its break.
    std::string_view Raw(const LineSpan& span) const {
        return text_.substr(span.begin, span.end - span.begin);
    }

  private:
    std::string_view text_;
    bool lfOnly_;
};

// What the walk knows of the comment lines above procedure headers (HeaderComments.h).
struct HeaderCommentState {
    bool commentAbove = false; // the last line written is a whole-line comment
    std::size_t lookedTo = 0;  // the last look-ahead ended at the line that starts here,
    bool leads = false;        // and found a procedure start there
};

// A procedure, a container (CLASS, INTERFACE, TYPE, UNION, ENUM) or an #IF the rules hold open,
// and the level its header stands at.
struct OpenFrame {
    BlockKind kind = BlockKind::None;
    int level = 0;
};

// What an #IF branch starts from and what the first branch leaves: the level, the context flags
// and the open frames.
struct RuleContext {
    int level = 0;
    bool inDeclBlock = false;
    bool inClass = false;
    bool interfaceDecl = false;
    bool inPrefix = false;
    std::vector<OpenFrame> frames;
};

// An open #IF: the context after its line, the one its first branch left, and its line's level.
struct CondBranches {
    RuleContext atIf;
    RuleContext firstEnd;
    bool divided = false; // an #ELSEIF or #ELSE was met
    int ifLevel = 0;
};

struct FormatState {
    int level = 0;
    bool continued = false;
    bool procStart = false;
    bool inDeclBlock = false;
    bool inClass = false;
    bool interfaceDecl = false;
    int blankRun = 0;
    HeaderCommentState header;
    TestTextBuffer endText;
    TestTextBuffer testText;         // of the last line whose rules read it
    bool textContinued = false;      // the test text of the last non-blank line ends with " _ "
    int IndentSize = 3;              // spaces per level, never negative
    OffRegions formatOff;            // inside a format-off region: lines are written as they stand
    int rule = -1;                   // the rule that placed the last line, -1 for none of the list
    bool inPrefix = false;           // inside PREFIX ... END PREFIX: each line continues the prefix
    std::vector<OpenFrame> frames;   // innermost last
    std::vector<CondBranches> conds; // the open #IF blocks, innermost last
    std::vector<int> lineRules;      // the block rules of the last line's statements, in order
    bool mended = false;             // the last line met blocks that do not balance
};

// The pass over the lines of lines.Text from the line that starts at begin to the line that ends
// at or after end, starting with state. The look-ahead of continued statements sees every line
// of lines, the ones after end too.
std::string FormatPassRange(const SourceLines& lines, std::size_t begin, std::size_t end,
                            FormatState state, const FormatOptions& options, FormatMode mode,
                            std::string_view eol);
