#include "frontend/FrontEndOptions.h"

void OverrideGiven(const FormatOptionsGiven& given, const FormatOptions& commandLine,
                   FormatOptions& target) {
    if (given.IndentSize) target.IndentSize = commandLine.IndentSize;
    if (given.maxB) target.maxB = commandLine.maxB;
    if (given.procB) target.procB = commandLine.procB;
    if (given.CommentPad) target.CommentPad = commandLine.CommentPad;
    if (given.ManageBlankLines) target.ManageBlankLines = commandLine.ManageBlankLines;
    if (given.StdComment) target.StdComment = commandLine.StdComment;
}
