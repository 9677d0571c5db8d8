      * SPDX-License-Identifier: MIT
      * Writes a file of ledger entries of known values, or reads one
      * and DISPLAYs every field of each entry, one per line.
      *   ledger_peer write FILE    ledger_peer read FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LEDGER-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LEDGER-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  LEDGER-FILE.
           COPY "ledger_entry.cpy".
       WORKING-STORAGE SECTION.
       01  WS-ARGUMENTS               PIC X(300).
       01  WS-MODE                    PIC X(5).
       01  WS-PATH                    PIC X(250).
       01  WS-STATUS                  PIC XX.
       01  WS-ROW                     PIC 9.
       01  WS-ITEM                    PIC 9.
       01  WS-SHOWN                   PIC -(7)9.99.
       01  WS-WHOLE                   PIC -(10)9.
       01  WS-END                     PIC X VALUE "N".
       PROCEDURE DIVISION.
           ACCEPT WS-ARGUMENTS FROM COMMAND-LINE
           UNSTRING WS-ARGUMENTS DELIMITED BY SPACE
               INTO WS-MODE WS-PATH
           IF WS-MODE = "write"
               PERFORM WRITE-ENTRIES
           ELSE
               PERFORM READ-ENTRIES
           END-IF
           STOP RUN.

       WRITE-ENTRIES.
           OPEN OUTPUT LEDGER-FILE
           PERFORM VARYING WS-ROW FROM 1 BY 1 UNTIL WS-ROW > 3
               MOVE SPACES TO LEDGER-ENTRY
               STRING "ACC-" WS-ROW DELIMITED BY SIZE
                   INTO LEDGER-ACCOUNT
               EVALUATE WS-ROW
                   WHEN 1 MOVE "ANNE ONEIL" TO LEDGER-HOLDER
                   WHEN 2 MOVE "BO CHEN" TO LEDGER-HOLDER
                   WHEN 3 MOVE "CARLA DIAZ" TO LEDGER-HOLDER
               END-EVALUATE
               COMPUTE LEDGER-BALANCE = WS-ROW * 1000.25 - 2500
               COMPUTE LEDGER-POSTINGS = WS-ROW * 7
               COMPUTE LEDGER-BRANCH = WS-ROW + 100
               COMPUTE LEDGER-SEQUENCE = WS-ROW * -1000
               PERFORM VARYING WS-ITEM FROM 1 BY 1 UNTIL WS-ITEM > 2
                   COMPUTE LEDGER-DAY(WS-ITEM) =
                       20240100 + WS-ROW * 10 + WS-ITEM
                   COMPUTE LEDGER-AMOUNT(WS-ITEM) = WS-ITEM * 1.5
               END-PERFORM
               WRITE LEDGER-ENTRY
           END-PERFORM
           CLOSE LEDGER-FILE.

       READ-ENTRIES.
           OPEN INPUT LEDGER-FILE
           IF WS-STATUS NOT = "00"
               DISPLAY "cannot open " WS-PATH ": " WS-STATUS
               STOP RUN RETURNING 1
           END-IF
           PERFORM UNTIL WS-END = "Y"
               READ LEDGER-FILE
                   AT END MOVE "Y" TO WS-END
                   NOT AT END PERFORM SHOW-ENTRY
               END-READ
           END-PERFORM
           CLOSE LEDGER-FILE.

       SHOW-ENTRY.
           DISPLAY "ACCOUNT=" LEDGER-ACCOUNT
           DISPLAY "HOLDER=" FUNCTION TRIM(LEDGER-HOLDER)
           MOVE LEDGER-BALANCE TO WS-SHOWN
           DISPLAY "BALANCE=" FUNCTION TRIM(WS-SHOWN)
           MOVE LEDGER-POSTINGS TO WS-WHOLE
           DISPLAY "POSTINGS=" FUNCTION TRIM(WS-WHOLE)
           MOVE LEDGER-BRANCH TO WS-WHOLE
           DISPLAY "BRANCH=" FUNCTION TRIM(WS-WHOLE)
           MOVE LEDGER-SEQUENCE TO WS-WHOLE
           DISPLAY "SEQUENCE=" FUNCTION TRIM(WS-WHOLE).
