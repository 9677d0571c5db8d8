      * SPDX-License-Identifier: MIT
      * Writes records of small binary items, compiled with GnuCOBOL's
      * default options, and DISPLAYs every field of each.
      *   small_binary_peer FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SMALL-BINARY-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RECORDS-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  RECORDS-FILE.
           COPY "converter_small.cpy".
       WORKING-STORAGE SECTION.
       01  WS-PATH                    PIC X(250).
       01  WS-STATUS                  PIC XX.
       01  WS-ROW                     PIC 9.
       PROCEDURE DIVISION.
           ACCEPT WS-PATH FROM COMMAND-LINE
           OPEN OUTPUT RECORDS-FILE
           PERFORM VARYING WS-ROW FROM 1 BY 1 UNTIL WS-ROW > 6
               PERFORM FILL-ROW
               WRITE SMALL-RECORD
               PERFORM SHOW-RECORD
           END-PERFORM
           CLOSE RECORDS-FILE
           STOP RUN.

       FILL-ROW.
           EVALUATE WS-ROW
               WHEN 1
                   MOVE "ABC" TO SMALL-CODE
                   MOVE -99 TO SMALL-TINY
                   MOVE 9 TO SMALL-DIGIT
                   MOVE -42 TO SMALL-PAIR
                   MOVE 7 TO SMALL-ONE
                   MOVE -9999 TO SMALL-HALF
                   MOVE -9.9 TO SMALL-SCALED
               WHEN 2
                   MOVE "X" TO SMALL-CODE
                   MOVE 0 TO SMALL-TINY
                   MOVE 0 TO SMALL-DIGIT
                   MOVE 0 TO SMALL-PAIR
                   MOVE 0 TO SMALL-ONE
                   MOVE 0 TO SMALL-HALF
                   MOVE 0 TO SMALL-SCALED
               WHEN OTHER
                   MOVE "ROW" TO SMALL-CODE
                   MOVE WS-ROW TO SMALL-CODE(3:1)
                   COMPUTE SMALL-TINY = 99 - WS-ROW
                   MOVE WS-ROW TO SMALL-DIGIT
                   COMPUTE SMALL-PAIR = WS-ROW * 11
                   MOVE 9 TO SMALL-ONE
                   COMPUTE SMALL-HALF = WS-ROW * 1111
                   COMPUTE SMALL-SCALED = WS-ROW + 0.5
           END-EVALUATE.

       SHOW-RECORD.
           DISPLAY "SMALL-CODE=" SMALL-CODE
           DISPLAY "SMALL-TINY=" SMALL-TINY
           DISPLAY "SMALL-DIGIT=" SMALL-DIGIT
           DISPLAY "SMALL-PAIR=" SMALL-PAIR
           DISPLAY "SMALL-ONE=" SMALL-ONE
           DISPLAY "SMALL-HALF=" SMALL-HALF
           DISPLAY "SMALL-SCALED=" SMALL-SCALED
           DISPLAY "--".
