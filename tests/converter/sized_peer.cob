      * SPDX-License-Identifier: MIT
      * Writes a sequential file of variable records, each record's
      * first field holding the record's own length, compiled with
      * GnuCOBOL's default options, and DISPLAYs every field of each.
      *   sized_peer FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIZED-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RECORDS-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  RECORDS-FILE
           RECORD VARYING IN SIZE FROM 9 TO 37 CHARACTERS
               DEPENDING ON WS-LENGTH.
           COPY "converter_sized.cpy".
       WORKING-STORAGE SECTION.
       01  WS-PATH                    PIC X(250).
       01  WS-STATUS                  PIC XX.
       01  WS-LENGTH                  PIC 99.
       01  WS-LINE                    PIC 9.
       PROCEDURE DIVISION.
           ACCEPT WS-PATH FROM COMMAND-LINE
           OPEN OUTPUT RECORDS-FILE
           MOVE 0 TO SIZED-ID
           MOVE 0 TO SIZED-COUNT
           PERFORM WRITE-RECORD
           MOVE 2 TO SIZED-COUNT
           PERFORM WRITE-RECORD
           MOVE 4 TO SIZED-COUNT
           PERFORM WRITE-RECORD
           MOVE 1 TO SIZED-COUNT
           PERFORM WRITE-RECORD
           CLOSE RECORDS-FILE
           STOP RUN.

       WRITE-RECORD.
           ADD 1 TO SIZED-ID
           PERFORM VARYING WS-LINE FROM 1 BY 1
                   UNTIL WS-LINE > SIZED-COUNT
               STRING "ITEM" WS-LINE DELIMITED BY SIZE
                   INTO SIZED-ITEM (WS-LINE)
               COMPUTE SIZED-QTY (WS-LINE) = WS-LINE * 10 - 25
           END-PERFORM
           COMPUTE WS-LENGTH = 9 + 7 * SIZED-COUNT
           MOVE WS-LENGTH TO SIZED-LENGTH
           WRITE SIZED-RECORD
           DISPLAY "SIZED-LENGTH=" SIZED-LENGTH
           DISPLAY "SIZED-ID=" SIZED-ID
           DISPLAY "SIZED-COUNT=" SIZED-COUNT
           PERFORM VARYING WS-LINE FROM 1 BY 1
                   UNTIL WS-LINE > SIZED-COUNT
               DISPLAY "SIZED-LINES(" WS-LINE ").SIZED-ITEM="
                   SIZED-ITEM (WS-LINE)
               DISPLAY "SIZED-LINES(" WS-LINE ").SIZED-QTY="
                   SIZED-QTY (WS-LINE)
           END-PERFORM
           DISPLAY "--".
