'   Zorvane sample: a small PowerBASIC for Windows program, badly indented on purpose.
'Press Format and watch the blocks line up.
#COMPILE EXE
#DIM ALL
    #INCLUDE "Win32API.inc"

%ID_LIST   = 1001
%ID_START  = 1002
        $APP_TITLE = "Zorvane sample"



  TYPE PointL
x AS LONG
	  y AS LONG
END TYPE
UNION NumberBits
  i AS LONG
        s AS SINGLE
    END UNION
ENUM Shade
Red = 1
   Green
      Blue
END ENUM
    MACRO Square(v) = ((v) * (v))
MACRO ShowError(msg)
MSGBOX msg, %MB_ICONERROR, $APP_TITLE
  END MACRO
INTERFACE ICounter
INHERIT IUNKNOWN
   METHOD Increment()
      PROPERTY GET Value() AS LONG
END INTERFACE
CLASS CCounter
INSTANCE mCount AS LONG
  INTERFACE ICounter
      INHERIT IUNKNOWN
METHOD Increment()
INCR mCount
  END METHOD
        PROPERTY GET Value() AS LONG
  PROPERTY = mCount
END PROPERTY
 END INTERFACE
END CLASS
FASTPROC AddOne(BYVAL n AS LONG) AS LONG
      n = n + 1
END FASTPROC = n
ASMDATA BitTable
   DB 1, 2, 4, 8
      DB 16, 32, 64, 128
END ASMDATA
SUB FillList(BYVAL hDlg AS DWORD)
LOCAL i AS LONG
	LOCAL item AS STRING
        PREFIX "LISTBOX ADD hDlg, %ID_LIST, "
"Red"
  "Green"
"Blue"
      END PREFIX
FOR i = 1 TO 5
item = "Line" & STR$(i)    '    number the lines
          LISTBOX ADD hDlg, %ID_LIST, item
NEXT i
     END SUB
  FUNCTION Classify(BYVAL v AS LONG) AS STRING
IF v < 0 THEN
FUNCTION = "negative"
        ELSEIF v = 0 THEN
  FUNCTION = "zero"
ELSE
            FUNCTION = "positive"
  END IF
END FUNCTION
THREAD FUNCTION Worker(BYVAL loops AS LONG) AS LONG
LOCAL n AS LONG
DO
INCR n
  SLEEP 10
LOOP UNTIL n >= loops
  	WHILE n > 0
DECR n
        WEND
FUNCTION = loops
END FUNCTION
CALLBACK FUNCTION DlgProc() AS LONG
LOCAL hThread AS DWORD
SELECT CASE CB.MSG
CASE %WM_INITDIALOG
FillList CB.HNDL
CASE %WM_COMMAND
  IF CB.CTL = %IDCANCEL THEN DIALOG END CB.HNDL
IF CB.CTL = %ID_START AND _
CB.CTLMSG = %BN_CLICKED THEN
        THREAD CREATE Worker(20) TO hThread
    THREAD CLOSE hThread TO hThread
     END IF
  CASE ELSE
'nothing else to do
END SELECT
END FUNCTION
FUNCTION LoadSettings(BYVAL file AS STRING) AS LONG
   LOCAL f AS LONG
  LOCAL text AS STRING   	
f = FREEFILE
TRY
OPEN file FOR INPUT AS #f
		LINE INPUT #f, text
CATCH
ShowError("Cannot read " & file)
  FINALLY
CLOSE #f
END TRY
        FUNCTION = LEN(text)
END FUNCTION
FUNCTION PBMAIN () AS LONG
LOCAL hDlg AS DWORD
LOCAL counter AS ICounter
LOCAL p AS PointL
   ON ERROR GOTO Failed
#IF %DEF(%DEBUG)
    ? "Debug build"
#ELSEIF %PB_REVISION >= &H1000
? "Release build, compiler " & HEX$(%PB_REVISION)
 #ENDIF
      p.x = Square(3) : p.y = AddOne(4)
 counter = CLASS "CCounter"
counter.Increment
IF counter.Value <> 1 THEN ShowError("Counter is broken")
       DIALOG NEW PIXELS, 0, $APP_TITLE, , , 300, 200, %WS_CAPTION OR %WS_SYSMENU TO hDlg
CONTROL ADD LISTBOX, hDlg, %ID_LIST, , 10, 10, 280, 140
 CONTROL ADD BUTTON, hDlg, %ID_START, "Start", 10, 160, 80, 24
DIALOG SHOW MODAL hDlg, CALL DlgProc
  EXIT FUNCTION


Failed:
''    reached only when something above went wrong
ShowError("Error" & STR$(ERR) & ": " & ERROR$)
         FUNCTION = ERR
END FUNCTION


'end of sample
