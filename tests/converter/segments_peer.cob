      * SPDX-License-Identifier: MIT
      * Writes a variable-length file of a header, two details and a
      * trailer, each record as long as its type, compiled with GnuCOBOL's
      * default options, and DISPLAYs every field of each.
      *   segments_peer FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SEGMENTS-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RECORDS-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  RECORDS-FILE
           RECORD VARYING IN SIZE FROM 5 TO 11 CHARACTERS
               DEPENDING ON WS-LENGTH.
           COPY "converter_segments.cpy".
       WORKING-STORAGE SECTION.
       01  WS-PATH                    PIC X(250).
       01  WS-STATUS                  PIC XX.
       01  WS-LENGTH                  PIC 99.
       PROCEDURE DIVISION.
           ACCEPT WS-PATH FROM COMMAND-LINE
           OPEN OUTPUT RECORDS-FILE
           MOVE "H" TO SEG-TYPE
           MOVE 20240229 TO HDR-DATE
           MOVE 9 TO WS-LENGTH
           PERFORM WRITE-RECORD
           MOVE "D" TO SEG-TYPE
           MOVE "WIDGET" TO DTL-ITEM
           MOVE 123.45 TO DTL-AMOUNT
           MOVE 11 TO WS-LENGTH
           PERFORM WRITE-RECORD
           MOVE "D" TO SEG-TYPE
           MOVE "GADGET" TO DTL-ITEM
           MOVE -0.07 TO DTL-AMOUNT
           PERFORM WRITE-RECORD
           MOVE "T" TO SEG-TYPE
           MOVE 2 TO TRL-COUNT
           MOVE 5 TO WS-LENGTH
           PERFORM WRITE-RECORD
           CLOSE RECORDS-FILE
           STOP RUN.

       WRITE-RECORD.
           WRITE SEG-RECORD
           DISPLAY "SEG-TYPE=" SEG-TYPE
           EVALUATE SEG-TYPE
               WHEN "H"
                   DISPLAY "SEG-HEADER.HDR-DATE=" HDR-DATE
               WHEN "D"
                   DISPLAY "SEG-DETAIL.DTL-ITEM=" DTL-ITEM
                   DISPLAY "SEG-DETAIL.DTL-AMOUNT=" DTL-AMOUNT
               WHEN "T"
                   DISPLAY "SEG-TRAILER.TRL-COUNT=" TRL-COUNT
           END-EVALUATE
           DISPLAY "--".
