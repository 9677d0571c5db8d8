000100* A message text with sequence numbers, identification in         CONTLINE
000200* columns 73-80, continued literals and debugging lines.          CONTLINE
000300 01  MESSAGE-TEXT.                                                CONTLINE
000400     05  MSG-CODE                PIC X(4) VALUE 'E001'.           CONTLINE
000500     05  MSG-BODY                PIC X(80) VALUE 'THE FIRST PAR   CONTLINE
000600-    'T OF THE MESSAGE, CONTINUED'.                               CONTLINE
000700/ A page break comment.
000800D    05  MSG-DEBUG-ONLY          PIC X(99).
000900     05  MSG-FOOTER              PIC X(99) VALUE "FOOT
001000-        "ER TEXT ""QUOTED"" HERE
001100-    "!".                                                         CONTLINE
001200     05  MSG-SEVERITY            PIC 9.                           CONTLINE
001300         88  MSG-IS-ERROR        VALUE 8 THRU 9.                  CONTLINE
001400     05  MSG-CONTINUED-CLAUSES   PIC S9(5)
001500                                 COMP-3.                          CONTLINE
	    05  MSG-TABBED	PIC X(6).
       	05  MSG-TAIL		PIC X(2).
