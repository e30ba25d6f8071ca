' SYNTAX TEST "source.powerbasic" "keywords, names, comments and strings"
#COMPILE EXE
' <-------- keyword.control.directive.powerbasic
#INCLUDE "win32api.inc"
' <-------- keyword.control.directive.powerbasic
'        ^^^^^^^^^^^^^^^ string.quoted.double.powerbasic
CALLBACK FUNCTION DlgProc() AS LONG
' <-------- storage.modifier.powerbasic
'        ^^^^^^^^ storage.type.powerbasic
'                 ^^^^^^^ entity.name.function.powerbasic
'                           ^^ storage.type.powerbasic
'                              ^^^^ storage.type.powerbasic
  sub Main
' ^^^ storage.type.powerbasic
'     ^^^^ entity.name.function.powerbasic
  FUNCTION = 5
' ^^^^^^^^ storage.type.powerbasic
'          ^ keyword.operator.comparison.powerbasic
'            ^ constant.numeric.decimal.powerbasic
  If a$ = "say ""hi""" Then Print a$ ' a remark
' ^^ keyword.control.powerbasic
'    ^^ - keyword
'         ^^^^^^^^^^^^ string.quoted.double.powerbasic
'              ^^ constant.character.escape.powerbasic
'                      ^^^^ keyword.control.powerbasic
'                           ^^^^^ keyword.other.powerbasic
'                                    ^^^^^^^^^^ comment.line.apostrophe.powerbasic
  x = LEN(a$): REM the length
' ^ - keyword
'     ^^^ keyword.other.powerbasic
'            ^ punctuation.separator.statement.powerbasic
'              ^^^^^^^^^^^^^^ comment.line.rem.powerbasic
  REM whole line
' ^^^^^^^^^^^^^^ comment.line.rem.powerbasic
  Remark = 1
' ^^^^^^ - comment
  s$ = CHR$$(65) + MID$(s$, 2) + LCASE$(t$)
'      ^^^^^ keyword.other.powerbasic
'                  ^^^^ keyword.other.powerbasic
'                                ^^^^^^ keyword.other.powerbasic
  PRINT# 1, s$
' ^^^^^^ keyword.other.powerbasic
