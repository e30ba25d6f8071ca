/*
 * Builds the status bar's text from the settings record, with flags and numbers each formatted by
 * one helper.
 */
#include "app/StatusLine.h"

#include "settings/Settings.h"

std::string YesNo(int flag) {
    return flag != 0 ? "Yes" : "No";
}

std::string SignedNumber(int value) {
    std::string text(value < 0 ? "" : " ");
    text += std::to_string(value);
    return text;
}

std::string StatusLine(const SettingsRecord& s) {
    // SignedNumber brings its own blank, so number labels end at the colon: 3 gives "Indent: 3",
    // -7 gives "Indent:-7".
    return " ManageB: " + YesNo(s.ManageBlankLines) + "   RemoveB: " + YesNo(s.RemoveBlanks) +
           "   StandardC: " + YesNo(s.StdComment) + "   Indent:" + SignedNumber(s.IndentSize) +
           "   ProcB:" + SignedNumber(s.procB) + "   MaxB:" + SignedNumber(s.maxB) +
           "   PadB:" + SignedNumber(s.CommentPad) + "   InContext: " + YesNo(s.FormatInContext);
}
