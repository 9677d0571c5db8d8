      * SPDX-License-Identifier: MIT
      * Adds one to the counter, then ends as CALL-MODE says:
      *   G  GOBACK            S  STOP RUN with RETURN-CODE 7
      *   D  a division by zero, then GOBACK
      *   L  loops for ever    C  calls a program that is not there
      *   K  writes through a null address
       IDENTIFICATION DIVISION.
       PROGRAM-ID. misbehave.

       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  ZERO-DIVISOR                PIC 9 VALUE 0.
       01  QUOTIENT                    PIC 9(4).
       01  MISSING-PROGRAM             PIC X(20)
                                       VALUE "no-such-subprogram".
       LINKAGE SECTION.
           COPY misbehave.
       01  NOWHERE                     PIC X(4).

       PROCEDURE DIVISION USING MODE-AREA.
           ADD 1 TO CALL-COUNTER
           EVALUATE CALL-MODE
           WHEN "S"
               DISPLAY "stopping the run"
               MOVE 7 TO RETURN-CODE
               STOP RUN
           WHEN "D"
               DIVIDE CALL-COUNTER BY ZERO-DIVISOR GIVING QUOTIENT
           WHEN "L"
               PERFORM UNTIL CALL-COUNTER = 0
                   CONTINUE
               END-PERFORM
           WHEN "C"
               CALL MISSING-PROGRAM
           WHEN "K"
               SET ADDRESS OF NOWHERE TO NULL
               MOVE "BOOM" TO NOWHERE
           END-EVALUATE
           GOBACK.
