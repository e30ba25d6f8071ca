// The formatting keys of the settings record as the engine's options, and back.
#pragma once

#include "format/Format.h"
#include "settings/Settings.h"

inline FormatOptions FormatOptionsFrom(const SettingsRecord& s) {
    FormatOptions o;
    o.IndentSize = s.IndentSize;
    o.maxB = s.maxB;
    o.procB = s.procB;
    o.CommentPad = s.CommentPad;
    o.ManageBlankLines = s.ManageBlankLines != 0;
    o.StdComment = s.StdComment != 0;
    return o;
}

inline void StoreFormatOptions(const FormatOptions& o, SettingsRecord& s) {
    s.IndentSize = o.IndentSize;
    s.maxB = o.maxB;
    s.procB = o.procB;
    s.CommentPad = o.CommentPad;
    s.ManageBlankLines = o.ManageBlankLines ? 1 : 0;
    s.StdComment = o.StdComment ? 1 : 0;
}
