      * SPDX-License-Identifier: MIT
      * Writes a file of ledger entries of known values, or reads one
      * and DISPLAYs every field of each entry, one per line: of fixed
      * length, or each led by a record descriptor word (rdw), or in
      * blocks of those each led by a block descriptor word (vb), the
      * words' lengths checked byte by byte.
      *   ledger_peer write FILE    ledger_peer read|rdw|vb FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LEDGER-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LEDGER-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
           SELECT BYTE-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  LEDGER-FILE.
           COPY "ledger_entry.cpy".
       FD  BYTE-FILE.
       01  BYTE-RECORD                PIC X.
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
       01  WS-WORD                    PIC X(4).
       01  WS-WORD-LENGTH             PIC 9(5).
       01  WS-BLOCK-LEFT              PIC S9(5).
       01  WS-AT                      PIC 9(5).
       01  WS-BUFFER                  PIC X(74).
       PROCEDURE DIVISION.
           ACCEPT WS-ARGUMENTS FROM COMMAND-LINE
           UNSTRING WS-ARGUMENTS DELIMITED BY SPACE
               INTO WS-MODE WS-PATH
           EVALUATE WS-MODE
               WHEN "write" PERFORM WRITE-ENTRIES
               WHEN "rdw" PERFORM READ-FRAMED
               WHEN "vb" PERFORM READ-FRAMED
               WHEN OTHER PERFORM READ-ENTRIES
           END-EVALUATE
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

       READ-FRAMED.
           OPEN INPUT BYTE-FILE
           IF WS-STATUS NOT = "00"
               DISPLAY "cannot open " WS-PATH ": " WS-STATUS
               STOP RUN RETURNING 1
           END-IF
           PERFORM UNTIL WS-END = "Y"
               PERFORM READ-WORD
               IF WS-END NOT = "Y" AND WS-MODE = "vb"
                   COMPUTE WS-BLOCK-LEFT = WS-WORD-LENGTH - 4
                   PERFORM UNTIL WS-BLOCK-LEFT <= 0
                       PERFORM READ-WORD
                       IF WS-END = "Y"
                           DISPLAY "a block ends early"
                           STOP RUN RETURNING 1
                       END-IF
                       SUBTRACT WS-WORD-LENGTH FROM WS-BLOCK-LEFT
                       PERFORM READ-FRAMED-ENTRY
                   END-PERFORM
                   IF WS-BLOCK-LEFT NOT = 0
                       DISPLAY "a block's length is not its records'"
                       STOP RUN RETURNING 1
                   END-IF
               END-IF
               IF WS-END NOT = "Y" AND WS-MODE = "rdw"
                   PERFORM READ-FRAMED-ENTRY
               END-IF
           END-PERFORM
           CLOSE BYTE-FILE.

       READ-WORD.
           PERFORM VARYING WS-AT FROM 1 BY 1
                   UNTIL WS-AT > 4 OR WS-END = "Y"
               PERFORM READ-BYTE
               MOVE BYTE-RECORD TO WS-WORD(WS-AT:1)
           END-PERFORM
           IF WS-END = "Y" AND WS-AT > 2
               DISPLAY "a descriptor word is cut"
               STOP RUN RETURNING 1
           END-IF
           COMPUTE WS-WORD-LENGTH =
               (FUNCTION ORD(WS-WORD(1:1)) - 1) * 256
               + FUNCTION ORD(WS-WORD(2:1)) - 1
           IF WS-END NOT = "Y" AND WS-WORD(3:2) NOT = LOW-VALUES
               DISPLAY "not a descriptor word"
               STOP RUN RETURNING 1
           END-IF.

       READ-FRAMED-ENTRY.
           IF WS-WORD-LENGTH NOT = 78
               DISPLAY "a record of length " WS-WORD-LENGTH
               STOP RUN RETURNING 1
           END-IF
           PERFORM VARYING WS-AT FROM 1 BY 1 UNTIL WS-AT > 74
               PERFORM READ-BYTE
               IF WS-END = "Y"
                   DISPLAY "a record is cut"
                   STOP RUN RETURNING 1
               END-IF
               MOVE BYTE-RECORD TO WS-BUFFER(WS-AT:1)
           END-PERFORM
           MOVE WS-BUFFER TO LEDGER-ENTRY
           PERFORM SHOW-ENTRY.

       READ-BYTE.
           READ BYTE-FILE
               AT END MOVE "Y" TO WS-END
           END-READ.
