      * SPDX-License-Identifier: MIT
      * JSON lines of the Sample to its records in COBOL, as a
      * straightforward program would read them: UNSTRING for the
      * members, NUMVAL for the numbers, INSPECT CONVERTING for the name.
      *
      *   converter_encode_peer TABLES INPUT OUTPUT
      *
      * TABLES is as converter_decode_peer reads it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. converter-encode-peer.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TABLES-FILE ASSIGN USING TABLES-PATH
               ORGANIZATION SEQUENTIAL.
           SELECT LINES-FILE ASSIGN USING INPUT-PATH
               ORGANIZATION LINE SEQUENTIAL
               FILE STATUS IS LINES-STATUS.
           SELECT RECORDS-FILE ASSIGN USING OUTPUT-PATH
               ORGANIZATION SEQUENTIAL.

       DATA DIVISION.
       FILE SECTION.
       FD  TABLES-FILE
           RECORD CONTAINS 512 CHARACTERS.
       01  TABLES-RECORD              PIC X(512).
       FD  LINES-FILE.
       01  LINE-RECORD                PIC X(200).
       FD  RECORDS-FILE
           RECORD CONTAINS 37 CHARACTERS.
           COPY sample_commarea.

       WORKING-STORAGE SECTION.
       01  TABLES-PATH                PIC X(4096).
       01  INPUT-PATH                 PIC X(4096).
       01  OUTPUT-PATH                PIC X(4096).
       01  LINES-STATUS               PIC XX.
       01  TRANSLATION-TABLES.
           05  EBCDIC-BYTES           PIC X(256).
           05  LATIN1-OF-EBCDIC       PIC X(256).
       01  MEMBERS.
           05  BEFORE-FIRST           PIC X(1).
           05  NAME-KEY               PIC X(30).
           05  NAME-VALUE             PIC X(30).
           05  DATE-KEY               PIC X(30).
           05  DATE-VALUE             PIC X(12).
           05  YEARS-KEY              PIC X(30).
           05  YEARS-VALUE            PIC X(12).

       PROCEDURE DIVISION.
       MAIN.
           ACCEPT TABLES-PATH FROM ARGUMENT-VALUE
           ACCEPT INPUT-PATH FROM ARGUMENT-VALUE
           ACCEPT OUTPUT-PATH FROM ARGUMENT-VALUE
           OPEN INPUT TABLES-FILE
           READ TABLES-FILE INTO TRANSLATION-TABLES
           CLOSE TABLES-FILE
           OPEN INPUT LINES-FILE
           OPEN OUTPUT RECORDS-FILE
           READ LINES-FILE
           PERFORM UNTIL LINES-STATUS NOT = "00"
               PERFORM ENCODE-LINE
               READ LINES-FILE
           END-PERFORM
           CLOSE LINES-FILE RECORDS-FILE
           STOP RUN.

       ENCODE-LINE.
           UNSTRING LINE-RECORD DELIMITED BY '{"' OR '":"' OR '","'
                   OR '":' OR ',"' OR '}'
               INTO BEFORE-FIRST NAME-KEY NAME-VALUE DATE-KEY
                   DATE-VALUE YEARS-KEY YEARS-VALUE
           END-UNSTRING
           MOVE NAME-VALUE TO SAMPLE-NAME
           INSPECT SAMPLE-NAME CONVERTING LATIN1-OF-EBCDIC
               TO EBCDIC-BYTES
           COMPUTE SAMPLE-DATE-OF-BIRTH = FUNCTION NUMVAL(DATE-VALUE)
           COMPUTE SAMPLE-YEARS-SERVICE = FUNCTION NUMVAL(YEARS-VALUE)
           WRITE SAMPLE-COMMAREA.
