      * SPDX-License-Identifier: MIT
      * Writes records of known values with the copybook's layout, or
      * reads them, and DISPLAYs every field of each, one per line.
      *   converter_peer write FILE    converter_peer read FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CONVERTER-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RECORDS-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  RECORDS-FILE.
           COPY "converter_mix.cpy".
       WORKING-STORAGE SECTION.
       01  WS-ARGUMENTS               PIC X(300).
       01  WS-MODE                    PIC X(5).
       01  WS-PATH                    PIC X(250).
       01  WS-STATUS                  PIC XX.
       01  WS-ROW                     PIC 9.
       01  WS-ITEM                    PIC 9.
       01  WS-END                     PIC X VALUE "N".
       PROCEDURE DIVISION.
           ACCEPT WS-ARGUMENTS FROM COMMAND-LINE
           UNSTRING WS-ARGUMENTS DELIMITED BY SPACE
               INTO WS-MODE WS-PATH
           IF WS-MODE = "write"
               PERFORM WRITE-RECORDS
           ELSE
               PERFORM READ-RECORDS
           END-IF
           STOP RUN.

       WRITE-RECORDS.
           OPEN OUTPUT RECORDS-FILE
           PERFORM VARYING WS-ROW FROM 1 BY 1 UNTIL WS-ROW > 3
               PERFORM FILL-ROW
               WRITE MIX-RECORD
               PERFORM SHOW-RECORD
           END-PERFORM
           CLOSE RECORDS-FILE.

       FILL-ROW.
           MOVE SPACES TO MIX-RECORD
           EVALUATE WS-ROW
               WHEN 1
                   MOVE "ANNE O'NEIL" TO MIX-NAME
                   MOVE -321 TO MIX-COUNT
                   MOVE -1234567.89 TO MIX-AMOUNT
                   MOVE -9999 TO MIX-SMALL
                   MOVE -2147483648 TO MIX-NATIVE
                   MOVE 0.0700 TO MIX-RATE
                   MOVE 19960101 TO MIX-DATE
               WHEN 2
                   MOVE SPACES TO MIX-NAME
                   MOVE 0 TO MIX-COUNT
                   MOVE 0 TO MIX-AMOUNT
                   MOVE 0 TO MIX-SMALL
                   MOVE 0 TO MIX-NATIVE
                   MOVE 0 TO MIX-RATE
                   MOVE 20001231 TO MIX-DATE
               WHEN 3
                   MOVE "ZZ, TOP" TO MIX-NAME
                   MOVE 99999 TO MIX-COUNT
                   MOVE 9999999.99 TO MIX-AMOUNT
                   MOVE 9999 TO MIX-SMALL
                   MOVE 2147483647 TO MIX-NATIVE
                   MOVE 9.9999 TO MIX-RATE
                   MOVE 99991231 TO MIX-DATE
           END-EVALUATE
           PERFORM VARYING WS-ITEM FROM 1 BY 1 UNTIL WS-ITEM > 3
               MOVE "C" TO MIX-CODE(WS-ITEM)
               MOVE WS-ITEM TO MIX-CODE(WS-ITEM)(2:1)
               COMPUTE MIX-QTY(WS-ITEM) = (WS-ITEM - 2) * 111 * WS-ROW
                   ON SIZE ERROR MOVE 999 TO MIX-QTY(WS-ITEM)
               END-COMPUTE
           END-PERFORM.

       READ-RECORDS.
           OPEN INPUT RECORDS-FILE
           PERFORM UNTIL WS-END = "Y"
               READ RECORDS-FILE
                   AT END MOVE "Y" TO WS-END
                   NOT AT END PERFORM SHOW-RECORD
               END-READ
           END-PERFORM
           CLOSE RECORDS-FILE.

       SHOW-RECORD.
           DISPLAY "MIX-NAME=" MIX-NAME
           DISPLAY "MIX-COUNT=" MIX-COUNT
           DISPLAY "MIX-AMOUNT=" MIX-AMOUNT
           DISPLAY "MIX-SMALL=" MIX-SMALL
           DISPLAY "MIX-NATIVE=" MIX-NATIVE
           DISPLAY "MIX-RATE=" MIX-RATE
           PERFORM VARYING WS-ITEM FROM 1 BY 1 UNTIL WS-ITEM > 3
               DISPLAY "MIX-ITEMS(" WS-ITEM ").MIX-CODE="
                   MIX-CODE(WS-ITEM)
               DISPLAY "MIX-ITEMS(" WS-ITEM ").MIX-QTY="
                   MIX-QTY(WS-ITEM)
           END-PERFORM
           DISPLAY "MIX-DATE=" MIX-DATE
           DISPLAY "MIX-DATE-PARTS.MIX-YEAR=" MIX-YEAR
           DISPLAY "MIX-DATE-PARTS.MIX-MONTH=" MIX-MONTH
           DISPLAY "MIX-DATE-PARTS.MIX-DAY=" MIX-DAY
           DISPLAY "--".
