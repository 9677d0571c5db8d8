      * SPDX-License-Identifier: MIT
      * Writes a file of 40 customers of fixed length, compiled with
      * GnuCOBOL's default options.
      *   inspect_peer FILE
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INSPECT-PEER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CUSTOMERS ASSIGN TO DYNAMIC WS-PATH
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  CUSTOMERS.
       01  CUSTOMER-RECORD            PIC X(46).
       WORKING-STORAGE SECTION.
       01  WS-PATH                    PIC X(250).
       01  WS-ROW                     PIC 99.
       01  WS-PICK                    PIC 9.
       01  WS-NAMES.
           05  FILLER PIC X(20) VALUE "John Smith".
           05  FILLER PIC X(20) VALUE "Mary O'Brien".
           05  FILLER PIC X(20) VALUE "Acme Tools Inc.".
           05  FILLER PIC X(20) VALUE "Peter Jones".
           05  FILLER PIC X(20) VALUE "Widgets & Co".
       01  WS-NAME-TABLE REDEFINES WS-NAMES.
           05  WS-NAME                PIC X(20) OCCURS 5.
       01  WS-CITIES.
           05  FILLER PIC X(16) VALUE "New York".
           05  FILLER PIC X(16) VALUE "Boston".
           05  FILLER PIC X(16) VALUE "Chicago".
       01  WS-CITY-TABLE REDEFINES WS-CITIES.
           05  WS-CITY                PIC X(16) OCCURS 3.
           COPY "inspect_customers.cpy".
       PROCEDURE DIVISION.
           ACCEPT WS-PATH FROM COMMAND-LINE
           OPEN OUTPUT CUSTOMERS
           PERFORM VARYING WS-ROW FROM 1 BY 1 UNTIL WS-ROW > 40
               COMPUTE WS-PICK = FUNCTION MOD(WS-ROW * 7, 5) + 1
               MOVE WS-NAME(WS-PICK) TO CUST-NAME
               COMPUTE WS-PICK = FUNCTION MOD(WS-ROW * 5, 3) + 1
               MOVE WS-CITY(WS-PICK) TO CUST-CITY
               COMPUTE CUST-AMOUNT = WS-ROW * 37
               COMPUTE CUST-BALANCE = WS-ROW * 1234 - 20000
               WRITE CUSTOMER-RECORD FROM CUST
           END-PERFORM
           CLOSE CUSTOMERS
           STOP RUN.
