      * SPDX-License-Identifier: MIT
      * Writes records of every usage beyond IBM's classic ones and
      * DISPLAYs every field of each.
      *   usages_peer FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. USAGES-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RECORDS-FILE ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  RECORDS-FILE.
           COPY "converter_usages.cpy".
       WORKING-STORAGE SECTION.
       01  WS-PATH                    PIC X(250).
       01  WS-STATUS                  PIC XX.
       01  WS-ROW                     PIC 9.
       PROCEDURE DIVISION.
           ACCEPT WS-PATH FROM COMMAND-LINE
           OPEN OUTPUT RECORDS-FILE
           PERFORM VARYING WS-ROW FROM 1 BY 1 UNTIL WS-ROW > 3
               PERFORM FILL-ROW
               WRITE USAGE-RECORD
               PERFORM SHOW-RECORD
           END-PERFORM
           CLOSE RECORDS-FILE
           STOP RUN.

       FILL-ROW.
           SET USAGE-ADDRESS TO NULL
           EVALUATE WS-ROW
               WHEN 1
                   MOVE -128 TO USAGE-TINY
                   MOVE 255 TO USAGE-BYTE
                   MOVE -32768 TO USAGE-SHORT
                   MOVE 65535 TO USAGE-WORD
                   MOVE -2147483648 TO USAGE-LONG
                   MOVE 4294967295 TO USAGE-ULONG
                   MOVE -9000000000000000000 TO USAGE-DOUBLE
                   MOVE 18000000000000000000 TO USAGE-UDOUBLE
                   MOVE 99999 TO USAGE-UNSIGNED-PACKED
                   MOVE 9999.99 TO USAGE-PACKED-CENTS
                   MOVE 9999999 TO USAGE-BYTES
                   MOVE 9999999 TO USAGE-DIGITS
                   MOVE -999 TO USAGE-SIGNED-DIGITS
                   MOVE -2.25 TO USAGE-SINGLE
                   MOVE 1048576.5 TO USAGE-LONG-FLOAT
                   SET USAGE-ADDRESS UP BY 65536
                   SET USAGE-SUBSCRIPT TO 2147483647
                   MOVE "WIDE" TO USAGE-WIDE
                   MOVE "ZZ" TO USAGE-TAIL
               WHEN 2
                   MOVE 0 TO USAGE-TINY
                   MOVE 0 TO USAGE-BYTE
                   MOVE 0 TO USAGE-SHORT
                   MOVE 0 TO USAGE-WORD
                   MOVE 0 TO USAGE-LONG
                   MOVE 0 TO USAGE-ULONG
                   MOVE 0 TO USAGE-DOUBLE
                   MOVE 0 TO USAGE-UDOUBLE
                   MOVE 0 TO USAGE-UNSIGNED-PACKED
                   MOVE 0 TO USAGE-PACKED-CENTS
                   MOVE 0 TO USAGE-BYTES
                   MOVE 0 TO USAGE-DIGITS
                   MOVE 0 TO USAGE-SIGNED-DIGITS
                   MOVE 0 TO USAGE-SINGLE
                   MOVE 0 TO USAGE-LONG-FLOAT
                   SET USAGE-SUBSCRIPT TO 1
                   MOVE SPACES TO USAGE-WIDE
                   MOVE SPACES TO USAGE-TAIL
               WHEN OTHER
                   MOVE 127 TO USAGE-TINY
                   MOVE 42 TO USAGE-BYTE
                   MOVE 32767 TO USAGE-SHORT
                   MOVE 258 TO USAGE-WORD
                   MOVE 2147483647 TO USAGE-LONG
                   MOVE 16909060 TO USAGE-ULONG
                   MOVE -5000000000 TO USAGE-DOUBLE
                   MOVE 4000000000000000 TO USAGE-UDOUBLE
                   MOVE 1234 TO USAGE-UNSIGNED-PACKED
                   MOVE 12.05 TO USAGE-PACKED-CENTS
                   MOVE 1193046 TO USAGE-BYTES
                   MOVE 258 TO USAGE-DIGITS
                   MOVE 5 TO USAGE-SIGNED-DIGITS
                   MOVE 1024 TO USAGE-SINGLE
                   MOVE -0.125 TO USAGE-LONG-FLOAT
                   SET USAGE-ADDRESS UP BY 4096
                   SET USAGE-SUBSCRIPT TO 3
                   MOVE "AB" TO USAGE-WIDE
                   MOVE "Y" TO USAGE-TAIL
           END-EVALUATE.

       SHOW-RECORD.
           DISPLAY "USAGE-TINY=" USAGE-TINY
           DISPLAY "USAGE-BYTE=" USAGE-BYTE
           DISPLAY "USAGE-SHORT=" USAGE-SHORT
           DISPLAY "USAGE-WORD=" USAGE-WORD
           DISPLAY "USAGE-LONG=" USAGE-LONG
           DISPLAY "USAGE-ULONG=" USAGE-ULONG
           DISPLAY "USAGE-DOUBLE=" USAGE-DOUBLE
           DISPLAY "USAGE-UDOUBLE=" USAGE-UDOUBLE
           DISPLAY "USAGE-UNSIGNED-PACKED=" USAGE-UNSIGNED-PACKED
           DISPLAY "USAGE-PACKED-CENTS=" USAGE-PACKED-CENTS
           DISPLAY "USAGE-BYTES=" USAGE-BYTES
           DISPLAY "USAGE-DIGITS=" USAGE-DIGITS
           DISPLAY "USAGE-SIGNED-DIGITS=" USAGE-SIGNED-DIGITS
           DISPLAY "USAGE-SINGLE=" USAGE-SINGLE
           DISPLAY "USAGE-LONG-FLOAT=" USAGE-LONG-FLOAT
           DISPLAY "USAGE-ADDRESS=" USAGE-ADDRESS
           DISPLAY "USAGE-SUBSCRIPT=" USAGE-SUBSCRIPT
           DISPLAY "USAGE-WIDE=" USAGE-WIDE
           DISPLAY "USAGE-TAIL=" USAGE-TAIL
           DISPLAY "--".
