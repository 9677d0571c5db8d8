      * SPDX-License-Identifier: MIT
      * Adds one to the counter, then ends as CALL-MODE says:
      *   G  GOBACK            S  STOP RUN with RETURN-CODE 7
      *   D  a division by zero, then GOBACK
      *   L  loops for ever    C  calls a program that is not there
      *   K  writes through a null address
      *   Y  displays for ever W  STOP RUN with a file left open
      *   2  STOP RUN with RETURN-CODE 256, M with RETURN-CODE -1
      *   B  writes 100 bytes before its CommArea, F 5096 bytes before
      *   O  writes 195 bytes past its end, P 8192 bytes past its start
      *   Z  runs a long sleep and waits for it, & starts one and goes
      *      back; both write the pids to $MISBEHAVE_PIDS
      *   A  aborts            R  calls itself without end
      *   H  displays a line of 10,000,000 bytes
      *   I  reads a line from standard input and displays it
      *   E  displays a line of its own that starts as the runtime's
       IDENTIFICATION DIVISION.
       PROGRAM-ID. misbehave.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LOG-FILE ASSIGN TO "/dev/null"
               ORGANIZATION LINE SEQUENTIAL.

       DATA DIVISION.
       FILE SECTION.
       FD  LOG-FILE.
       01  LOG-LINE                    PIC X(10).
       WORKING-STORAGE SECTION.
       01  ZERO-DIVISOR                PIC 9 VALUE 0.
       01  QUOTIENT                    PIC 9(4).
       01  MISSING-PROGRAM             PIC X(20)
                                       VALUE "no-such-subprogram".
       01  ABORT-PROGRAM               PIC X(8) VALUE "abort".
       01  WHERE-POINTER               USAGE POINTER.
       01  LONG-PIECE                  PIC X(1000000).
       01  PIECES                      PIC 99.
       01  LINE-READ                   PIC X(40).
       01  LONG-SLEEP                  PIC X(80) VALUE
           'sleep 30 & echo $! $$ > "$MISBEHAVE_PIDS"; wait'.
       01  BACKGROUND-SLEEP            PIC X(80) VALUE
           'sleep 30 & echo $! > "$MISBEHAVE_PIDS"'.
       LINKAGE SECTION.
           COPY misbehave.
       01  NOWHERE                     PIC X(4).
       01  PAST-THE-END                PIC X(195).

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
           WHEN "Y"
               PERFORM UNTIL CALL-COUNTER = 0
                   DISPLAY "looping " CALL-COUNTER
               END-PERFORM
           WHEN "W"
               OPEN OUTPUT LOG-FILE
               STOP RUN
           WHEN "2"
               MOVE 256 TO RETURN-CODE
               STOP RUN
           WHEN "M"
               MOVE -1 TO RETURN-CODE
               STOP RUN
           WHEN "B"
               SET WHERE-POINTER TO ADDRESS OF MODE-AREA
               SET WHERE-POINTER DOWN BY 100
               SET ADDRESS OF NOWHERE TO WHERE-POINTER
               MOVE "BOOM" TO NOWHERE
           WHEN "F"
               SET WHERE-POINTER TO ADDRESS OF MODE-AREA
               SET WHERE-POINTER DOWN BY 5096
               SET ADDRESS OF NOWHERE TO WHERE-POINTER
               MOVE "BOOM" TO NOWHERE
           WHEN "O"
               SET WHERE-POINTER TO ADDRESS OF MODE-AREA
               SET WHERE-POINTER UP BY LENGTH OF MODE-AREA
               SET ADDRESS OF PAST-THE-END TO WHERE-POINTER
               MOVE ALL "X" TO PAST-THE-END
           WHEN "P"
               SET WHERE-POINTER TO ADDRESS OF MODE-AREA
               SET WHERE-POINTER UP BY 8192
               SET ADDRESS OF NOWHERE TO WHERE-POINTER
               MOVE "BOOM" TO NOWHERE
           WHEN "Z"
               CALL "SYSTEM" USING LONG-SLEEP
           WHEN "&"
               CALL "SYSTEM" USING BACKGROUND-SLEEP
           WHEN "A"
               CALL ABORT-PROGRAM
           WHEN "R"
               CALL "misbehave-deeper"
           WHEN "H"
               MOVE ALL "h" TO LONG-PIECE
               PERFORM VARYING PIECES FROM 1 BY 1 UNTIL PIECES > 9
                   DISPLAY LONG-PIECE WITH NO ADVANCING
               END-PERFORM
               DISPLAY LONG-PIECE
           WHEN "I"
               ACCEPT LINE-READ
               DISPLAY "read [" FUNCTION TRIM (LINE-READ) "]"
           WHEN "E"
               DISPLAY "libcob: error: the program's own words"
                   UPON SYSERR
           END-EVALUATE
           GOBACK.
       END PROGRAM misbehave.

      * Calls itself until the stack runs out.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. misbehave-deeper IS RECURSIVE.
       PROCEDURE DIVISION.
           CALL "misbehave-deeper"
           GOBACK.
       END PROGRAM misbehave-deeper.
