      * SPDX-License-Identifier: MIT
      * Writes two files of three customers each, compiled with
      * GnuCOBOL's default options: the second customer's name and the
      * third one's balance differ between them.
      *   diff_peer FILE-A FILE-B
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DIFF-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT FILE-A ASSIGN TO DYNAMIC WS-PATH-A
               ORGANIZATION IS SEQUENTIAL.
           SELECT FILE-B ASSIGN TO DYNAMIC WS-PATH-B
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  FILE-A.
       01  RECORD-A                   PIC X(18).
       FD  FILE-B.
       01  RECORD-B                   PIC X(18).
       WORKING-STORAGE SECTION.
       01  WS-PATH-A                  PIC X(250).
       01  WS-PATH-B                  PIC X(250).
           COPY "converter_diff.cpy".
       PROCEDURE DIVISION.
           ACCEPT WS-PATH-A FROM ARGUMENT-VALUE
           ACCEPT WS-PATH-B FROM ARGUMENT-VALUE
           OPEN OUTPUT FILE-A FILE-B
           MOVE 1 TO CUST-ID
           MOVE "SMITH" TO CUST-NAME
           MOVE 123.45 TO CUST-BALANCE
           PERFORM WRITE-BOTH
           MOVE 2 TO CUST-ID
           MOVE "JONES" TO CUST-NAME
           WRITE RECORD-A FROM CUST-REC
           MOVE "JONAS" TO CUST-NAME
           WRITE RECORD-B FROM CUST-REC
           MOVE 3 TO CUST-ID
           MOVE "BROWN" TO CUST-NAME
           MOVE -0.07 TO CUST-BALANCE
           WRITE RECORD-A FROM CUST-REC
           MOVE 98765.43 TO CUST-BALANCE
           WRITE RECORD-B FROM CUST-REC
           CLOSE FILE-A FILE-B
           STOP RUN.

       WRITE-BOTH.
           WRITE RECORD-A FROM CUST-REC
           WRITE RECORD-B FROM CUST-REC.
