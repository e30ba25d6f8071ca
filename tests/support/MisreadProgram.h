// A program the rules used to misread, and its formatting with the default options: the window,
// the command line and the language server must all write these bytes. A stray NEXT in one SUB
// (with a FOR after a colon before it), two alternative headers in the branches of an #IF and a
// member named like a keyword in a PREFIX block.
#pragma once

#include <string_view>

inline constexpr std::string_view kMisreadProgram =
    "SUB Load\r\nx = 0 : FOR i = 1 TO 9\r\ns = s + i\r\nNEXT\r\nNEXT\r\nEND SUB\r\n"
    "#IF %DEF(%THREADED)\r\nTHREAD FUNCTION Worker(BYVAL p AS LONG) AS LONG\r\n#ELSE\r\n"
    "FUNCTION Worker(BYVAL p AS LONG) AS LONG\r\n#ENDIF\r\nPREFIX \"g.\"\r\ntype = 1\r\n"
    "END PREFIX\r\nEND FUNCTION";

inline constexpr std::string_view kMisreadProgramFormatted =
    "SUB Load\r\n   x = 0 : FOR i = 1 TO 9\r\n      s = s + i\r\n   NEXT\r\n   NEXT\r\nEND SUB\r\n"
    "#IF %DEF(%THREADED)\r\n\r\n\r\n   THREAD FUNCTION Worker(BYVAL p AS LONG) AS LONG\r\n"
    "   #ELSE\r\n\r\n\r\n   FUNCTION Worker(BYVAL p AS LONG) AS LONG\r\n#ENDIF\r\n"
    "   PREFIX \"g.\"\r\n      type = 1\r\n   END PREFIX\r\nEND FUNCTION";
