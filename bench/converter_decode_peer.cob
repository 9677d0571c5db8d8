      * SPDX-License-Identifier: MIT
      * The Sample's records to JSON lines in COBOL, as a straightforward
      * program would convert them: INSPECT CONVERTING for the name,
      * MOVE for the numbers, STRING for the line.
      *
      *   converter_decode_peer TABLES INPUT OUTPUT
      *
      * TABLES is one 512-byte record: X'00' to X'FF' in order, then
      * the ISO-8859-1 byte of each code page 037 byte.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. converter-decode-peer.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TABLES-FILE ASSIGN USING TABLES-PATH
               ORGANIZATION SEQUENTIAL.
           SELECT RECORDS-FILE ASSIGN USING INPUT-PATH
               ORGANIZATION SEQUENTIAL
               FILE STATUS IS RECORDS-STATUS.
           SELECT LINES-FILE ASSIGN USING OUTPUT-PATH
               ORGANIZATION LINE SEQUENTIAL.

       DATA DIVISION.
       FILE SECTION.
       FD  TABLES-FILE
           RECORD CONTAINS 512 CHARACTERS.
       01  TABLES-RECORD              PIC X(512).
       FD  RECORDS-FILE
           RECORD CONTAINS 37 CHARACTERS.
           COPY sample_commarea.
       FD  LINES-FILE.
       01  LINE-RECORD                PIC X(200).

       WORKING-STORAGE SECTION.
       01  TABLES-PATH                PIC X(4096).
       01  INPUT-PATH                 PIC X(4096).
       01  OUTPUT-PATH                PIC X(4096).
       01  RECORDS-STATUS             PIC XX.
       01  TRANSLATION-TABLES.
           05  EBCDIC-BYTES           PIC X(256).
           05  LATIN1-OF-EBCDIC       PIC X(256).
       01  RECORD-NAME                PIC X(30).
       01  RECORD-DATE-OF-BIRTH       PIC 9(8).
       01  RECORD-YEARS-SERVICE       PIC -(5)9.
       01  LINE-POINTER               PIC 9(4) COMP-5.

       PROCEDURE DIVISION.
       MAIN.
           ACCEPT TABLES-PATH FROM ARGUMENT-VALUE
           ACCEPT INPUT-PATH FROM ARGUMENT-VALUE
           ACCEPT OUTPUT-PATH FROM ARGUMENT-VALUE
           OPEN INPUT TABLES-FILE
           READ TABLES-FILE INTO TRANSLATION-TABLES
           CLOSE TABLES-FILE
           OPEN INPUT RECORDS-FILE
           OPEN OUTPUT LINES-FILE
           READ RECORDS-FILE
           PERFORM UNTIL RECORDS-STATUS NOT = "00"
               PERFORM DECODE-RECORD
               READ RECORDS-FILE
           END-PERFORM
           CLOSE RECORDS-FILE LINES-FILE
           STOP RUN.

       DECODE-RECORD.
           MOVE SAMPLE-NAME TO RECORD-NAME
           INSPECT RECORD-NAME CONVERTING EBCDIC-BYTES
               TO LATIN1-OF-EBCDIC
           MOVE SAMPLE-DATE-OF-BIRTH TO RECORD-DATE-OF-BIRTH
           MOVE SAMPLE-YEARS-SERVICE TO RECORD-YEARS-SERVICE
           MOVE SPACES TO LINE-RECORD
           MOVE 1 TO LINE-POINTER
           STRING '{"SAMPLE-NAME":"' DELIMITED BY SIZE
               FUNCTION TRIM(RECORD-NAME TRAILING) DELIMITED BY SIZE
               '","SAMPLE-DATE-OF-BIRTH":' DELIMITED BY SIZE
               RECORD-DATE-OF-BIRTH DELIMITED BY SIZE
               ',"SAMPLE-YEARS-SERVICE":' DELIMITED BY SIZE
               FUNCTION TRIM(RECORD-YEARS-SERVICE) DELIMITED BY SIZE
               '}' DELIMITED BY SIZE
               INTO LINE-RECORD WITH POINTER LINE-POINTER
           END-STRING
           WRITE LINE-RECORD.
