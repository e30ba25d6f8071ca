' SYNTAX TEST "source.powerbasic" "numbers, equates, labels and continued lines"
%ID_OK = 1
' <------ constant.other.equate.powerbasic
'        ^ constant.numeric.decimal.powerbasic
$Title = "Zorvane"
' <------ constant.other.equate.powerbasic
  n& = 12& + 3.5# + 1.2E+3! + 7?? + 8@@ + 255??? + 10&&
'      ^^^ constant.numeric.decimal.powerbasic
'            ^^^^ constant.numeric.decimal.powerbasic
'                   ^^^^^^^ constant.numeric.decimal.powerbasic
'                             ^^^ constant.numeric.decimal.powerbasic
'                                   ^^^ constant.numeric.decimal.powerbasic
'                                         ^^^^^^ constant.numeric.decimal.powerbasic
'                                                  ^^^^ constant.numeric.decimal.powerbasic
  m = &HFF& OR &B1010 OR &O17
'     ^^^^^ constant.numeric.radix.powerbasic
'           ^^ keyword.other.powerbasic
'              ^^^^^^ constant.numeric.radix.powerbasic
'                        ^^^^ constant.numeric.radix.powerbasic
  x2 = a1%
' ^^ - constant
'        ^^^ - constant
ErrorTrap:
' <--------- entity.name.label.powerbasic
'        ^ punctuation.separator.label.powerbasic
  GOTO ErrorTrap
' ^^^^ keyword.control.powerbasic
  MSGBOX "one" + _
'                ^ punctuation.separator.continuation.powerbasic
         "two" _   ' the rest
'              ^ punctuation.separator.continuation.powerbasic
'                  ^^^^^^^^^^ comment.line.apostrophe.powerbasic
  my_name = 1
' ^^^^^^^ - punctuation
